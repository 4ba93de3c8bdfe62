/*
 * Keeps each connection's progress-watching state in one process-wide map keyed by the
 * connection's address: its watcher, the engine's switch callback, a flag that is set while the
 * watcher runs, and the work of the ask being answered. The setters create the entry. The readers
 * fall back to an empty watcher, false, or work 1 when there is no entry. An engine calls
 * askProgressWatcher, which sets the flag and the work before running the watcher, so the watcher
 * can read both. forgetProgressWatcher erases the entry, so a later connection at the same address
 * starts with no state.
 */
#include "platform/db/ProgressWatch.h"

#include <QScopeGuard>

#include <unordered_map>
#include <utility>

namespace tavro::db {

namespace {

struct Watch
{
    ProgressWatcher watcher;
    std::function<void(bool)> onSwitch;
    // While set, askProgressWatcher returns false at once, so a watcher that runs window events
    // cannot be entered again from a statement they step.
    bool inside = false;
    // Defaults to 1, the same value progressWork returns for a connection with no entry.
    long work = 1; // of the ask being answered
};

// By connection; the user-interface thread's connections only.
std::unordered_map<const Connection *, Watch> &watches()
{
    static std::unordered_map<const Connection *, Watch> all;
    return all;
}

} // namespace

void setProgressWatcher(Connection &connection, ProgressWatcher watcher)
{
    // operator[] creates the entry, so even setting an empty watcher leaves one until
    // forgetProgressWatcher.
    Watch &watch = watches()[&connection];
    watch.watcher = std::move(watcher);
    if (watch.onSwitch)
        watch.onSwitch(bool(watch.watcher));
}

ProgressWatcher progressWatcher(const Connection &connection)
{
    const auto found = watches().find(&connection);
    return found == watches().end() ? ProgressWatcher() : found->second.watcher;
}

bool insideProgressWatcher(const Connection &connection)
{
    const auto found = watches().find(&connection);
    return found != watches().end() && found->second.inside;
}

bool askProgressWatcher(Connection &connection, long work)
{
    const auto found = watches().find(&connection);
    if (found == watches().end() || !found->second.watcher || found->second.inside)
        return false;
    Watch &watch = found->second;
    watch.inside = true;
    watch.work = work;
    // The guard clears the flag on return and also when the watcher throws.
    const auto leave = qScopeGuard([&watch] { watch.inside = false; });
    // A copy: the watcher may replace itself while it runs.
    const ProgressWatcher watcher = watch.watcher;
    return watcher();
}

long progressWork(const Connection &connection)
{
    const auto found = watches().find(&connection);
    return found == watches().end() ? 1 : found->second.work;
}

void setProgressSwitch(Connection &connection, std::function<void(bool watching)> onSwitch)
{
    Watch &watch = watches()[&connection];
    watch.onSwitch = std::move(onSwitch);
    if (watch.onSwitch)
        watch.onSwitch(bool(watch.watcher));
}

void forgetProgressWatcher(const Connection &connection)
{
    watches().erase(&connection);
}

} // namespace tavro::db

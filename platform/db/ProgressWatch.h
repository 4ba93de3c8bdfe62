#pragma once

#include <functional>

namespace tavro::db {

class Connection;

// While a statement runs, its engine calls the connection's progress watcher now and then
// (for a long statement, many times a second); the watcher returning true stops the
// statement, which fails as DatabaseFailure::Interrupted. For a window that lets the user
// cancel, and for step budgets. One watcher per connection; an empty one stops watching.
using ProgressWatcher = std::function<bool()>;

void setProgressWatcher(Connection &connection, ProgressWatcher watcher);
ProgressWatcher progressWatcher(const Connection &connection);

// While the watcher runs, a statement of the connection is in the middle of a step (the
// watcher may run window events): nothing may touch the connection's statements then.
bool insideProgressWatcher(const Connection &connection);

// For an engine: asks the connection's watcher whether to stop. work is what the statement
// did since the engine last asked, in asks' worth: an engine that runs the statement
// itself asks once per so many steps of it (1); one that waits for a server counts the
// time it waited.
bool askProgressWatcher(Connection &connection, long work = 1);
// For a watcher that counts work (StepBudget): the work of the ask it answers.
long progressWork(const Connection &connection);
// For an engine: how it starts (true) and stops calling askProgressWatcher, as a watcher
// is set and removed; called at once with the current state.
void setProgressSwitch(Connection &connection, std::function<void(bool watching)> onSwitch);
// For Connection's destructor.
void forgetProgressWatcher(const Connection &connection);

} // namespace tavro::db

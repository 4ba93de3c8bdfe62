// The module's whole outside surface: the load routine and three C exports. Failures
// never cross into the host as exceptions: the host reads them with LastError.

#include "module/entry/ModuleLifecycle.h"

#include "platform/core/BoundaryGuard.h"

#include <QByteArray>

namespace {

QByteArray &lastError()
{
    static QByteArray text;
    return text;
}

// The silent abort is no failure for the host: the user has already been told.
template<typename Fn>
void exported(Fn &&fn)
{
    lastError().clear();
    const tavro::BoundaryResult result = tavro::callAtBoundary(std::forward<Fn>(fn));
    if (result.status == tavro::BoundaryResult::Status::Failed)
        lastError() = result.message.toUtf8();
}

// Runs each time the host loads this library. A host that wants the module again after
// LibExit unloads the library (dlclose) and loads it again; the module's code underneath
// stays mapped, so the new load starts afresh from where LibExit left it.
__attribute__((constructor)) void moduleLoadRoutine()
{
    exported([] { ModuleLoad(); });
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void DBSync(void *, void *handle, void *)
{
    exported([handle] { ModuleDBSync(handle); });
}

__attribute__((visibility("default"))) void ex_empresa(void *, int flags)
{
    exported([flags] { ModuleExEmpresa((flags & 0xFF) != 0); });
}

__attribute__((visibility("default"))) void LibExit()
{
    exported([] { ModuleLibExit(); });
}

// The message of the last export that failed, empty when it succeeded (UTF-8).
__attribute__((visibility("default"))) const char *LastError()
{
    return lastError().constData();
}

} // extern "C"

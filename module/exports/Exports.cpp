// The module's whole outside surface: the load routine and three C exports. Failures
// never cross into the host as exceptions: the host reads them with LastError.

#include "module/ModuleLifecycle.h"

#include "platform/db/Errors.h"

#include <QByteArray>

#include <exception>

namespace {

QByteArray &lastError()
{
    static QByteArray text;
    return text;
}

template <typename Fn>
void exported(Fn &&fn)
{
    lastError().clear();
    try {
        fn();
    } catch (const tavro::Error &error) {
        lastError() = error.message().toUtf8();
    } catch (const tavro::Abort &) {
    } catch (const std::exception &error) {
        lastError() = error.what();
    } catch (...) {
        lastError() = "Falha desconhecida";
    }
}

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

// One start of the company window as a host gives it: the host's application and its
// session on the database, the module loaded by file name (its load routine), DBSync with
// the session, ex_empresa (not modal) to the first painted rows of the list.
//
//   bench_start_host MODULE FOLDER

#include "bench/start/FirstPaint.h"

#include "hostapi/tavro_session.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

int fail(const char *what, const char *why)
{
    std::fprintf(stderr, "bench_start_host: %s: %s\n", what, why ? why : "");
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    tavro::bench::FirstPaintApplication::markMain();
    if (argc < 3)
        return fail("uso", "bench_start_host MODULE FOLDER");
    tavro::bench::FirstPaintApplication app(argc, argv, QStringLiteral("DBGrid1"));

    TavroSession *session = tavro_session_open(argv[2]);
    if (!session)
        return fail("sessão", tavro_last_error());
    const char *company[] = {"1"};
    const char *user[] = {"DEMO"};
    if (tavro_session_execute(session, "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:1); END;", company, 1)
            != 0
        || tavro_session_execute(session, "BEGIN TAVRO.PKG_TAVRO.SET_USUARIO(:1); END;", user, 1)
               != 0)
        return fail("sessão", tavro_last_error());
    app.step("session");

    void *module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return fail("dlopen", dlerror());
    const auto lastError = reinterpret_cast<const char *(*) ()>(dlsym(module, "LastError"));
    const auto dbSync = reinterpret_cast<void (*)(void *, void *, void *)>(dlsym(module, "DBSync"));
    const auto exEmpresa = reinterpret_cast<void (*)(void *, int)>(dlsym(module, "ex_empresa"));
    if (!lastError || !dbSync || !exEmpresa)
        return fail("dlsym", dlerror());
    if (*lastError())
        return fail("carga", lastError());
    app.step("dlopen");

    dbSync(nullptr, tavro_session_handle(session), nullptr);
    if (*lastError())
        return fail("DBSync", lastError());
    app.step("DBSync");

    exEmpresa(nullptr, 0);
    if (*lastError())
        return fail("ex_empresa", lastError());
    app.step("ex_empresa");
    return QApplication::exec(); // ends at the first painted rows
}

/* A host written in C, without Qt: the module must create its own application object,
 * and its exports must be callable with C linkage. */

#include "hostapi/tavro_session.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int failures = 0;
static int passes = 0;

static void check(int ok, const char *what, const char *detail)
{
    if (ok) {
        ++passes;
    } else {
        ++failures;
        fprintf(stderr, "FAIL: %s: %s\n", what, detail ? detail : "");
    }
}

int main(void)
{
    const char *bin = getenv("TAVRO_BIN_DIR");
    char folder[] = "/tmp/tavro-c-host-XXXXXX";
    char path[4096];
    const char *files[] = {"session.db", "TAVRO.db", "TAVRO_FIS.db", "TAVRO_FIN.db",
                           "TAVRO_MAT.db", "TAVRO_GER.db", "TAVRO_PDV.db"};
    const char *row[] = {"*BDE*LANGUAGE", "2", "1"};
    TavroSession *session;
    void *module;
    void (*DBSync)(void *, void *, void *);
    void (*ex_empresa)(void *, int);
    void (*LibExit)(void);
    const char *(*LastError)(void);
    size_t i;

    if (!bin || !mkdtemp(folder)) {
        fprintf(stderr, "TAVRO_BIN_DIR not set or no temporary folder\n");
        return 1;
    }
    session = tavro_session_open(folder);
    check(session != NULL, "open session", tavro_last_error());
    if (!session)
        return 1;
    check(tavro_session_execute(session, "create table tavro.tavro_session (name varchar2(60), "
                                         "c_value varchar2(200), n_value number)", NULL, 0) == 0,
          "create hand-over table", tavro_last_error());
    check(tavro_session_execute(session, "insert into tavro.tavro_session values (:1, :2, :3)",
                                row, 3) == 0, "write hand-over row", tavro_last_error());

    snprintf(path, sizeof path, "%s/libempresa.so", bin);
    module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    check(module != NULL, "load module", module ? NULL : dlerror());
    if (!module)
        return 1;
    *(void **)&DBSync = dlsym(module, "DBSync");
    *(void **)&ex_empresa = dlsym(module, "ex_empresa");
    *(void **)&LibExit = dlsym(module, "LibExit");
    *(void **)&LastError = dlsym(module, "LastError");
    check(DBSync && ex_empresa && LibExit && LastError, "exports", "missing");
    if (!(DBSync && ex_empresa && LibExit && LastError))
        return 1;
    check(strcmp(LastError(), "") == 0, "load routine", LastError());

    DBSync(NULL, tavro_session_handle(session), NULL);
    check(strcmp(LastError(), "") == 0, "DBSync", LastError());
    ex_empresa(NULL, 0);
    check(strcmp(LastError(), "") == 0, "ex_empresa", LastError());
    LibExit();
    check(strcmp(LastError(), "") == 0, "LibExit", LastError());

    tavro_session_close(session);
    for (i = 0; i < sizeof files / sizeof files[0]; ++i) {
        snprintf(path, sizeof path, "%s/%s", folder, files[i]);
        unlink(path);
    }
    rmdir(folder);
    printf("tst_exports_c: %d passed, %d failed\n", passes, failures);
    /* The module's windows and application object live until the process ends. */
    fflush(stdout);
    _exit(failures ? 1 : 0);
}

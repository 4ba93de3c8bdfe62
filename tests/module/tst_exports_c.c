/* A host written in C, without Qt: the module must create its own application object,
 * and its exports must be callable with C linkage. The session it hands over is a whole
 * suite session: package routines and reference checks, across schemas too. */

#define _XOPEN_SOURCE 700

#include "hostapi/tavro_session.h"

#include <dlfcn.h>
#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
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

/* Runs sql, expecting it to succeed. The error is read after the call, never before it. */
static void executes(
    TavroSession *session, const char *sql, const char *const *params, int count, const char *what)
{
    const int result = tavro_session_execute(session, sql, params, count);
    check(result == 0, what, tavro_last_error());
}

/* Runs sql, expecting it to fail with a message that contains expected. */
static void refused(TavroSession *session, const char *sql, const char *expected)
{
    const int result = tavro_session_execute(session, sql, NULL, 0);
    check(result == -1 && strstr(tavro_last_error(), expected) != NULL,
          sql,
          result == 0 ? "succeeded" : tavro_last_error());
}

/* A row without a name is refused, so this fails exactly when condition holds. */
static void holds(TavroSession *session, const char *condition, const char *what)
{
    char sql[512];
    snprintf(sql,
             sizeof sql,
             "insert into tavro.tavro_session (name) select null from dual "
             "where not (%s)",
             condition);
    executes(session, sql, NULL, 0, what);
}

/* The demonstration database, made by tavro-host (which needs no display for --list). */
static int createDemoDatabase(const char *bin, const char *location)
{
    char host[4096];
    int status = 0;
    pid_t child;
    snprintf(host, sizeof host, "%s/tavro-host", bin);
    child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout))
            _exit(127);
        execl(host, host, "--list", "--database", location, (char *) NULL);
        _exit(127);
    }
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

static int removeEntry(const char *path, const struct stat *info, int flag, struct FTW *ftw)
{
    (void) info;
    (void) flag;
    (void) ftw;
    return remove(path);
}

int main(void)
{
    const char *bin = getenv("TAVRO_BIN_DIR");
    char folder[] = "/tmp/tavro-c-host-XXXXXX";
    char location[4096];
    char path[4096];
    const char *row[] = {"*BDE*LANGUAGE", "2", "1"};
    const char *company[] = {"1"};
    const char *user[] = {"OPERADOR C"};
    TavroSession *session;
    void *module;
    void (*DBSync)(void *, void *, void *);
    void (*ex_empresa)(void *, int);
    void (*LibExit)(void);
    const char *(*LastError)(void);

    if (!bin || !mkdtemp(folder)) {
        fprintf(stderr, "TAVRO_BIN_DIR not set or no temporary folder\n");
        return 1;
    }
    snprintf(location, sizeof location, "%s/demo", folder);
    check(createDemoDatabase(bin, location), "create demo database", location);
    session = tavro_session_open(location);
    check(session != NULL, "open session", tavro_last_error());
    if (!session)
        return 1;

    /* The suite's routines set the session's company and user. */
    executes(session, "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:1); END;", company, 1, "set company");
    executes(session, "BEGIN TAVRO.PKG_TAVRO.SET_USUARIO(:1); END;", user, 1, "set user");
    holds(session, "nvl(tavro.pkg_tavro.get_empresa, 0) = 1", "company of the session");
    holds(session, "nvl(tavro.pkg_tavro.get_usuario, 'x') = 'OPERADOR C'", "user of the session");

    /* A referenced company stays: within its schema (company 10 has a branch) and across
     * schemas (company 20 sells through the point of sale). */
    refused(session,
            "delete tavro_fis.empresa where codigo_empresa = 10",
            "FOREIGN KEY constraint failed");
    refused(session,
            "delete tavro_fis.empresa where codigo_empresa = 20",
            "ORA-02292: integrity constraint (TAVRO_PDV.FK_PARAMETRO_EMPRESA_EMPRESA) violated "
            "- child record found");
    refused(session,
            "insert into tavro_pdv.parametro_empresa (codigo_empresa) values (999)",
            "ORA-02291: integrity constraint (TAVRO_PDV.FK_PARAMETRO_EMPRESA_EMPRESA) violated "
            "- parent key not found");
    holds(session,
          "(select count(*) from tavro_fis.empresa where codigo_empresa in (10, 20)) "
          "= 2",
          "referenced companies kept");

    executes(session,
             "insert into tavro.tavro_session values (:1, :2, :3)",
             row,
             3,
             "write hand-over row");

    snprintf(path, sizeof path, "%s/libempresa.so", bin);
    module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    check(module != NULL, "load module", module ? NULL : dlerror());
    if (!module)
        return 1;
    *(void **) &DBSync = dlsym(module, "DBSync");
    *(void **) &ex_empresa = dlsym(module, "ex_empresa");
    *(void **) &LibExit = dlsym(module, "LibExit");
    *(void **) &LastError = dlsym(module, "LastError");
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
    nftw(folder, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    printf("tst_exports_c: %d passed, %d failed\n", passes, failures);
    /* The module's windows and application object live until the process ends. */
    fflush(stdout);
    _exit(failures ? 1 : 0);
}

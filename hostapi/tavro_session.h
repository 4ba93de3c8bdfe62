#pragma once

/* The C interface a host application uses to open a database session and hand it to
 * the module: the handle it gets here is what the module's DBSync takes. */

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TavroSession TavroSession;

/* Opens the database at location: a folder (created when missing), or a PostgreSQL
 * database named by a URI "postgresql://host/database" (the suite made there on first use;
 * the password from TAVRO_DB_PASSWORD or libpq's password file). NULL on failure, with the
 * reason in tavro_last_error(), which never holds a password. The session has the suite's
 * package routines (TAVRO.PKG_TAVRO.SET_EMPRESA, SET_USUARIO, ...) and checks references,
 * those across schemas included. */
TavroSession *tavro_session_open(const char *location);

/* Every function below refuses a session that is NULL, already closed or not one
 * tavro_session_open returned: it fails (-1, NULL, or nothing done) with the reason in
 * tavro_last_error(), and never reads through such a pointer. */
void tavro_session_close(TavroSession *session);

/* The opaque handle of the open session, valid until tavro_session_close. */
void *tavro_session_handle(TavroSession *session);

/* Runs one Oracle statement or PL/SQL block with positional text parameters :1, :2, ...
 * (NULL or "" binds NULL). Returns 0, or -1 with the reason in tavro_last_error(). */
int tavro_session_execute(TavroSession *session,
                          const char *sql,
                          const char *const *params,
                          int param_count);

/* Opens a transaction / commits / rolls back. Return 0 or -1 as above. */
int tavro_session_begin(TavroSession *session);
int tavro_session_commit(TavroSession *session);
int tavro_session_rollback(TavroSession *session);

/* The message of the last failure of this thread (UTF-8), "" when none. */
const char *tavro_last_error(void);

#ifdef __cplusplus
}
#endif

// TAVRO.PKG_TAVRO (current company, session user, the user's restrictions) and
// TAVRO.SET_NLS_PARAMETERS.

#include "suite/RoutineCall.h"
#include "suite/Routines.h"
#include "suite/SessionState.h"

#include "platform/db/sqlite/SqliteConnection.h"

#include <sqlite3.h>

#include <cmath>

namespace tavro::suite::detail {

namespace {

SessionState *state(sqlite3_context *context)
{
    return routineState<SessionState>(context);
}

// A company code as Oracle's NUMBER gives it: whole numbers stay whole.
QVariant companyCode(const QVariant &value)
{
    // A null argument stays null, so SET_EMPRESA(NULL) clears the current company.
    if (value.isNull())
        return {};
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().toDouble(&ok)
                              : value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        throw DatabaseError{QStringLiteral("ORA-06502: PL/SQL: numeric or value error")};
    // For example, 7.0 or the text " 7 " becomes the integer 7, while 7.5 stays a double, as does
    // any whole number at or beyond the bound.
    if (number == std::trunc(number) && std::fabs(number) < 9.0e15)
        return QVariant(qlonglong(number));
    return QVariant(number);
}

void setEmpresa(sqlite3_context *context, int, sqlite3_value **argv)
{
    runRoutine(context, [&] {
        // The value lives in the SessionState given at registration, so GET_EMPRESA on the same
        // connection returns exactly what was stored here.
        state(context)->empresa = companyCode(argument(argv[0]));
        return QVariant();
    });
}

void getEmpresa(sqlite3_context *context, int, sqlite3_value **)
{
    runRoutine(context, [&] { return state(context)->empresa; });
}

void setUsuario(sqlite3_context *context, int, sqlite3_value **argv)
{
    runRoutine(context, [&] {
        // A null argument converts to empty text, so SET_USUARIO(NULL) or a blank name clears the
        // user; afterwards GET_USUARIO gives null and the restriction getters query nothing.
        state(context)->usuario = argument(argv[0]).toString().trimmed();
        return QVariant();
    });
}

void getUsuario(sqlite3_context *context, int, sqlite3_value **)
{
    runRoutine(context, [&] {
        const QString &usuario = state(context)->usuario;
        // An empty user is returned as SQL NULL, not as empty text.
        return usuario.isEmpty() ? QVariant() : QVariant(usuario);
    });
}

// The restriction column of the session user's row; null without a user or a row.
QVariant restriction(sqlite3_context *context, const char *sql)
{
    // Without a session user no query runs and the result is null.
    const QString &usuario = state(context)->usuario;
    if (usuario.isEmpty())
        return {};
    // Only the first matching row is read. The SQL given uses COLLATE NOCASE, so a name stored
    // with different letter case still matches. With no row, next() is false and the result is
    // null.
    InnerStatement query(connectionOf(context), sql);
    query.bind(1, usuario);
    return query.next() ? query.value(0) : QVariant();
}

// GET_NO_INSERT, GET_NO_UPDATE and GET_NO_DELETE differ only in the column they read, and they
// return its stored value unchanged.
void getNoInsert(sqlite3_context *context, int, sqlite3_value **)
{
    runRoutine(context, [&] {
        return restriction(context,
                           "SELECT NO_INSERT FROM TAVRO.RESTRICAO_USUARIO"
                           " WHERE USUARIO = ?1 COLLATE NOCASE");
    });
}

void getNoUpdate(sqlite3_context *context, int, sqlite3_value **)
{
    runRoutine(context, [&] {
        return restriction(context,
                           "SELECT NO_UPDATE FROM TAVRO.RESTRICAO_USUARIO"
                           " WHERE USUARIO = ?1 COLLATE NOCASE");
    });
}

void getNoDelete(sqlite3_context *context, int, sqlite3_value **)
{
    runRoutine(context, [&] {
        return restriction(context,
                           "SELECT NO_DELETE FROM TAVRO.RESTRICAO_USUARIO"
                           " WHERE USUARIO = ?1 COLLATE NOCASE");
    });
}

// Oracle sets the session's date and number formats here. Our engine keeps dates as ISO
// text and numbers as numbers whatever the session asks, so there is nothing to set.
void setNlsParameters(sqlite3_context *context, int, sqlite3_value **)
{
    // Any arguments are ignored; the call succeeds and returns NULL.
    runRoutine(context, [] { return QVariant(); });
}

} // namespace

// The setters are registered as Changes and the getters as PureRead. Each receives the session
// pointer, which routineState returns to it. SET_NLS_PARAMETERS keeps no state, so it gets
// nullptr.
void registerPkgTavro(db::SqliteConnection &connection, SessionState *session)
{
    using Effect = db::SqliteConnection::RoutineEffect;
    connection.createRoutine(QStringLiteral("TAVRO.PKG_TAVRO.SET_EMPRESA"),
                             1,
                             &setEmpresa,
                             session,
                             Effect::Changes);
    connection.createRoutine(QStringLiteral("TAVRO.PKG_TAVRO.GET_EMPRESA"),
                             0,
                             &getEmpresa,
                             session,
                             Effect::PureRead);
    connection.createRoutine(QStringLiteral("TAVRO.PKG_TAVRO.SET_USUARIO"),
                             1,
                             &setUsuario,
                             session,
                             Effect::Changes);
    connection.createRoutine(QStringLiteral("TAVRO.PKG_TAVRO.GET_USUARIO"),
                             0,
                             &getUsuario,
                             session,
                             Effect::PureRead);
    connection.createRoutine(QStringLiteral("TAVRO.PKG_TAVRO.GET_NO_INSERT"),
                             0,
                             &getNoInsert,
                             session,
                             Effect::PureRead);
    connection.createRoutine(QStringLiteral("TAVRO.PKG_TAVRO.GET_NO_UPDATE"),
                             0,
                             &getNoUpdate,
                             session,
                             Effect::PureRead);
    connection.createRoutine(QStringLiteral("TAVRO.PKG_TAVRO.GET_NO_DELETE"),
                             0,
                             &getNoDelete,
                             session,
                             Effect::PureRead);
    connection.createRoutine(QStringLiteral("TAVRO.SET_NLS_PARAMETERS"),
                             0,
                             &setNlsParameters,
                             nullptr,
                             Effect::Changes);
}

} // namespace tavro::suite::detail

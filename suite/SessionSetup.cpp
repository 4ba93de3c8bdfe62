#include "suite/CrossReferences.h"
#include "suite/Routines.h"
#include "suite/SessionState.h"

#include "platform/core/Errors.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/db/sqlite/SqliteStatement.h"

#include <QRandomGenerator>

#include <sqlite3.h>

#include <memory>

namespace tavro::suite::detail {

namespace {

void sessionId(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_int64(context, *static_cast<const qint64 *>(sqlite3_user_data(context)));
}

// TAVRO_SESSION_ID(): a number this connection drew at random when it opened, the key of
// its hand-over rows. Innocuous, so the views of the schema files may call it.
void registerSessionId(db::SqliteConnection &connection)
{
    auto id = std::make_shared<qint64>(
        qint64(QRandomGenerator::system()->generate64() & 0x7fffffffffffffffULL));
    connection.keepAlive(id);
    if (sqlite3_create_function_v2(connection.handle(),
                                   "TAVRO_SESSION_ID",
                                   0,
                                   SQLITE_UTF8 | SQLITE_INNOCUOUS,
                                   id.get(),
                                   &sessionId,
                                   nullptr,
                                   nullptr,
                                   nullptr)
        != SQLITE_OK)
        throw db::sqliteError(connection.handle());
}

} // namespace

void initializeSession(db::SqliteConnection &connection)
{
    // Oracle refuses a delete of a row others refer to and a reference to a row that does
    // not exist; SQLite does so only when asked, per connection.
    connection.executeScript(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Across schema files the engine checks nothing by itself; triggers of the session do.
    enforceCrossReferences(connection);

    registerSessionId(connection);

    auto state = std::make_shared<SessionState>();
    connection.keepAlive(state);
    registerPkgTavro(connection, state.get());
    registerPkgErro(connection);
    registerPkgContaContabil(connection);
    registerPkgInconsistenciaContabil(connection, state.get());
    registerRoleStatement(connection);
}

} // namespace tavro::suite::detail

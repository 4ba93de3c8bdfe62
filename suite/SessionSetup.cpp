#include "suite/CrossReferences.h"
#include "suite/Routines.h"
#include "suite/SessionState.h"

#include "platform/db/sqlite/SqliteConnection.h"

#include <memory>

namespace tavro::suite::detail {

void initializeSession(db::SqliteConnection &connection)
{
    // Oracle refuses a delete of a row others refer to and a reference to a row that does
    // not exist; SQLite does so only when asked, per connection.
    connection.executeScript(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Across schema files the engine checks nothing by itself; triggers of the session do.
    enforceCrossReferences(connection);

    auto state = std::make_shared<SessionState>();
    connection.keepAlive(state);
    registerPkgTavro(connection, state.get());
    registerPkgErro(connection);
    registerPkgContaContabil(connection);
    registerPkgInconsistenciaContabil(connection, state.get());
    registerRoleStatement(connection);
}

} // namespace tavro::suite::detail

// TAVRO_FIS.PKG_CONTA_CONTABIL: questions about the chart of accounts.

#include "suite/RoutineCall.h"
#include "suite/Routines.h"

#include "platform/db/sqlite/SqliteConnection.h"

#include <sqlite3.h>

namespace tavro::suite::detail {

namespace {

// POSSUI_FILHOS(codigo_conta_contabil): how many accounts name this one as their parent;
// 0 for an account of the last level (and for an unknown or null key).
void possuiFilhos(sqlite3_context *context, int, sqlite3_value **argv)
{
    runRoutine(context, [&] {
        const QVariant key = argument(argv[0]);
        if (key.isNull())
            return QVariant(qlonglong(0));
        InnerStatement query(connectionOf(context),
                             "SELECT COUNT(*) FROM TAVRO_FIS.CONTA_CONTABIL"
                             " WHERE CODIGO_CONTA_CONTABIL_PAI = ?1");
        query.bind(1, key);
        query.next();
        return query.value(0);
    });
}

} // namespace

void registerPkgContaContabil(db::SqliteConnection &connection)
{
    using Effect = db::SqliteConnection::RoutineEffect;
    connection.createRoutine(QStringLiteral("TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS"),
                             1,
                             &possuiFilhos,
                             nullptr,
                             Effect::PureRead);
}

} // namespace tavro::suite::detail

// TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL: the accounting inconsistencies that the online
// accounting checks found during the session, kept until they are stored or dropped.

#include "suite/RoutineCall.h"
#include "suite/Routines.h"
#include "suite/SessionState.h"

#include "platform/db/sqlite/OracleFunctions.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <sqlite3.h>

namespace tavro::suite::detail {

namespace {

SessionState *state(sqlite3_context *context)
{
    return routineState<SessionState>(context);
}

// ADICIONA(codigo_empresa, data, chave, especie, documento, descricao_erro): what the
// accounting checks call when they find a problem; a null date is the server's now.
void adiciona(sqlite3_context *context, int, sqlite3_value **argv)
{
    runRoutine(context, [&] {
        PendingInconsistency item{argument(argv[0]),
                                  argument(argv[1]),
                                  argument(argv[2]),
                                  argument(argv[3]),
                                  argument(argv[4]),
                                  argument(argv[5])};
        if (item.data.isNull())
            item.data = db::serverNow().toString(u"yyyy-MM-dd hh:mm:ss");
        state(context)->pendentes.push_back(std::move(item));
        return QVariant();
    });
}

// GRAVA_INCONSISTENCIA: stores the pending list for the report; the list stays until
// ZERA_INCONSISTENCIA.
void gravaInconsistencia(sqlite3_context *context, int, sqlite3_value **)
{
    runRoutine(context, [&] {
        sqlite3 *db = connectionOf(context);
        for (const PendingInconsistency &item : state(context)->pendentes) {
            InnerStatement insert(db,
                                  "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"
                                  " (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO,"
                                  " DESCRICAO_ERRO) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            insert.bind(1, item.codigoEmpresa);
            insert.bind(2, item.data);
            insert.bind(3, item.chave);
            insert.bind(4, item.especie);
            insert.bind(5, item.documento);
            insert.bind(6, item.descricaoErro);
            insert.next();
        }
        return QVariant();
    });
}

void zeraInconsistencia(sqlite3_context *context, int, sqlite3_value **)
{
    runRoutine(context, [&] {
        state(context)->pendentes.clear();
        return QVariant();
    });
}

// VERIFICA_INCONSISTENCIA: what an accounting operation runs last. With inconsistencies
// pending it fails with the CTB_ONLINE marker the error window recognises; else gives 0.
void verificaInconsistencia(sqlite3_context *context, int, sqlite3_value **)
{
    runRoutine(context, [&] {
        const auto count = state(context)->pendentes.size();
        if (count > 0)
            throw DatabaseError{QStringLiteral("ORA-20100: CTB_ONLINE - Contabilização com %1 "
                                               "inconsistência(s). Verifique o relatório.")
                                    .arg(count)};
        return QVariant(qlonglong(0));
    });
}

} // namespace

void registerPkgInconsistenciaContabil(db::SqliteConnection &connection, SessionState *session)
{
    using Effect = db::SqliteConnection::RoutineEffect;
    const QString package = QStringLiteral("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.");
    connection.createRoutine(package + QStringLiteral("ADICIONA"),
                             6,
                             &adiciona,
                             session,
                             Effect::Changes);
    connection.createRoutine(package + QStringLiteral("GRAVA_INCONSISTENCIA"),
                             0,
                             &gravaInconsistencia,
                             session,
                             Effect::Changes);
    connection.createRoutine(package + QStringLiteral("ZERA_INCONSISTENCIA"),
                             0,
                             &zeraInconsistencia,
                             session,
                             Effect::Changes);
    connection.createRoutine(package + QStringLiteral("VERIFICA_INCONSISTENCIA"),
                             0,
                             &verificaInconsistencia,
                             session,
                             Effect::PureRead);
}

} // namespace tavro::suite::detail

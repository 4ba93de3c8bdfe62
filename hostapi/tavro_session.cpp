#include "hostapi/tavro_session.h"

#include "platform/core/BoundaryGuard.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "suite/SuiteDatabase.h"

#include <string>

struct TavroSession
{
    tavro::db::Session session;
};

namespace {

thread_local std::string lastError;

template <typename Fn>
int guarded(Fn &&fn)
{
    lastError.clear();
    const tavro::BoundaryResult result = tavro::callAtBoundary(std::forward<Fn>(fn));
    if (result.ok())
        return 0;
    lastError = result.message.toStdString();
    return -1;
}

} // namespace

extern "C" {

TavroSession *tavro_session_open(const char *location)
{
    TavroSession *result = nullptr;
    guarded([&] {
        if (!location || !*location)
            throw tavro::Error(QStringLiteral("No database location given"));
        auto session = std::make_unique<TavroSession>();
        // The engine a host registered; the suite's embedded one when none is.
        if (!tavro::db::Database::hasRegisteredConnector())
            tavro::suite::registerEngine();
        session->session.connection = tavro::db::Database::openRegistered(
            {QStringLiteral("SERVER NAME=") + QString::fromUtf8(location)});
        result = session.release();
    });
    return result;
}

void tavro_session_close(TavroSession *session)
{
    delete session;
}

void *tavro_session_handle(TavroSession *session)
{
    return session ? &session->session : nullptr;
}

int tavro_session_execute(TavroSession *session, const char *sql,
                          const char *const *params, int param_count)
{
    return guarded([&] {
        if (!session || !sql)
            throw tavro::Error(QStringLiteral("No session or statement given"));
        // The statement runs through a data set of the session's own, so a block runs
        // whole or not at all, as it does for the module.
        tavro::db::Database database;
        database.setDatabaseName(QStringLiteral("tavro_host_%1").arg(quintptr(session)));
        database.setHandle(&session->session);
        tavro::db::Query query;
        query.setDatabaseName(database.databaseName());
        query.setSqlText(QString::fromUtf8(sql));
        for (tavro::db::Param &param : query.params()) {
            bool numeric = false;
            const int position = param.name.toInt(&numeric);
            if (numeric && position >= 1 && position <= param_count && params[position - 1])
                param.setAsString(QString::fromUtf8(params[position - 1]));
        }
        query.execSql();
    });
}

int tavro_session_begin(TavroSession *session)
{
    return guarded([&] { session->session.connection->begin(); });
}

int tavro_session_commit(TavroSession *session)
{
    return guarded([&] { session->session.connection->commit(); });
}

int tavro_session_rollback(TavroSession *session)
{
    return guarded([&] { session->session.connection->rollback(); });
}

const char *tavro_last_error(void)
{
    return lastError.c_str();
}

} // extern "C"

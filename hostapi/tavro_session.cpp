#include "hostapi/tavro_session.h"

#include "platform/core/BoundaryGuard.h"
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "suite/SuiteDatabase.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_set>

struct TavroSession
{
    static constexpr std::uint32_t kTag = 0x54534553; // "TSES"

    std::uint32_t tag = kTag;
    tavro::db::Session session;
};

namespace {

thread_local std::string lastError;

// The sessions this library opened and has not closed. A handle is looked up here before
// it is read, so a null, freed or foreign pointer is refused without touching its memory.
std::mutex liveMutex;
std::unordered_set<const TavroSession *> liveSessions;

template<typename Fn>
int guarded(Fn &&fn)
{
    lastError.clear();
    const tavro::BoundaryResult result = tavro::callAtBoundary(std::forward<Fn>(fn));
    if (result.ok())
        return 0;
    lastError = result.message.toStdString();
    return -1;
}

tavro::Error notOpen(const TavroSession *session)
{
    return tavro::Error(session ? QStringLiteral("Not an open session: the handle was closed "
                                                 "or does not come from tavro_session_open")
                                : QStringLiteral("No session given (null handle)"));
}

// Throws unless session is one this library opened and has not closed.
TavroSession &checked(TavroSession *session)
{
    const std::lock_guard lock(liveMutex);
    if (!session || !liveSessions.contains(session) || session->tag != TavroSession::kTag)
        throw notOpen(session);
    return *session;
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
        // The engine a host registered; else the suite's embedded one, whose connections
        // are whole suite sessions (package routines, reference checks), as tavro-host's.
        if (!tavro::db::Database::hasRegisteredConnector())
            tavro::suite::install();
        session->session.connection = tavro::db::Database::openRegistered(
            {QStringLiteral("SERVER NAME=") + QString::fromUtf8(location)});
        const std::lock_guard lock(liveMutex);
        liveSessions.insert(session.get());
        result = session.release();
    });
    return result;
}

void tavro_session_close(TavroSession *session)
{
    guarded([&] {
        {
            // Taken out of the registry in one step, so a second close is refused.
            const std::lock_guard lock(liveMutex);
            if (!session || liveSessions.erase(session) == 0)
                throw notOpen(session);
        }
        session->tag = 0;
        delete session;
    });
}

void *tavro_session_handle(TavroSession *session)
{
    void *handle = nullptr;
    guarded([&] { handle = &checked(session).session; });
    return handle;
}

int tavro_session_execute(TavroSession *session,
                          const char *sql,
                          const char *const *params,
                          int param_count)
{
    return guarded([&] {
        TavroSession &open = checked(session);
        if (!sql)
            throw tavro::Error(QStringLiteral("No statement given"));
        if (param_count > 0 && !params)
            throw tavro::Error(QStringLiteral("No parameter values given"));
        // The statement runs through a data set of the session's own, so a block runs
        // whole or not at all, as it does for the module.
        tavro::db::Database database;
        database.setDatabaseName(QStringLiteral("tavro_host_%1").arg(quintptr(&open)));
        database.setHandle(&open.session);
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
    return guarded([&] { checked(session).session.connection->begin(); });
}

int tavro_session_commit(TavroSession *session)
{
    return guarded([&] { checked(session).session.connection->commit(); });
}

int tavro_session_rollback(TavroSession *session)
{
    return guarded([&] { checked(session).session.connection->rollback(); });
}

const char *tavro_last_error(void)
{
    return lastError.c_str();
}

} // extern "C"

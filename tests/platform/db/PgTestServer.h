#pragma once

#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/postgresql/PgConnection.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

// The PostgreSQL server the tests use: TAVRO_TEST_PG_URI names a cluster the test may
// create databases on (the test command starts a throwaway one). Each test process works
// in a database of its own, dropped when the process ends, so tests run in parallel.
namespace dbtest::pg {

using tavro::db::PgConnection;

namespace detail {

inline QString serverUri()
{
    return qEnvironmentVariable("TAVRO_TEST_PG_URI");
}

inline QString uriFor(const QString &database)
{
    QUrl url(serverUri());
    url.setPath(u'/' + database);
    return url.toString();
}

// This process's database, made on first use and dropped as the process ends.
struct ProcessDatabase
{
    QString name;

    ProcessDatabase()
        : name(QStringLiteral("tavro_test_%1_%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QRandomGenerator::global()->generate()))
    {
        PgConnection::open(serverUri())
            ->executeScript(QStringLiteral("CREATE DATABASE %1").arg(name));
    }
    ~ProcessDatabase()
    {
        try {
            PgConnection::open(serverUri())
                ->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const tavro::Error &) {
            // The cluster is a throwaway one: what is left goes with it.
        }
    }
};

inline const QString &processDatabase()
{
    static const ProcessDatabase database;
    return database.name;
}

} // namespace detail

inline bool configured()
{
    return !detail::serverUri().isEmpty();
}

inline std::shared_ptr<tavro::db::Connection> openFresh(const QStringList &schemas)
{
    std::shared_ptr<PgConnection> connection = PgConnection::open(
        detail::uriFor(detail::processDatabase()));
    QString script;
    for (const QString &schema : schemas)
        script += QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1;").arg(schema);
    connection->executeScript(script);
    return connection;
}

inline std::shared_ptr<tavro::db::Connection> openAnother()
{
    return PgConnection::open(detail::uriFor(detail::processDatabase()));
}

inline void runScript(tavro::db::Connection &connection, const QString &script)
{
    using tavro::db::SqlToken;
    auto &pg = static_cast<PgConnection &>(connection);
    QString statement;
    auto run = [&] {
        if (statement.trimmed().isEmpty())
            return;
        for (const auto &translated : pg.dialect().translate(statement).statements)
            pg.executeScript(translated.sql);
        statement.clear();
    };
    for (const SqlToken &token : tavro::db::tokenizeSql(script)) {
        if (token.isSymbol(u";"))
            run();
        else
            statement += token.text;
    }
    run();
}

} // namespace dbtest::pg

#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "tests/platform/db/PgTestServer.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The engines the data layer's tests run over. A test class lists them as its global data
// (initTestCase_data) and builds a DbFixture for the current row in init(), skipping an
// engine this machine does not have; an engine joins by adding one entry here.
namespace dbtest {

// The schemas the tests' tables live in, named as the suite's.
inline QStringList schemas()
{
    return {QStringLiteral("TAVRO"),
            QStringLiteral("TAVRO_FIS"),
            QStringLiteral("TAVRO_FIN"),
            QStringLiteral("TAVRO_MAT"),
            QStringLiteral("TAVRO_GER"),
            QStringLiteral("TAVRO_PDV")};
}

struct Engine
{
    QString name;
    // A private, empty database with the schemas; nullptr when the engine is absent here.
    // Throws when the engine is named here but fails: the test then fails, not skips.
    std::function<std::shared_ptr<tavro::db::Connection>()> open;
    // Runs a script of statements in the engine's own SQL, separated by semicolons.
    std::function<void(tavro::db::Connection &, const QString &)> runScript;
    // Two sessions on one new database with the schemas, as two users have them.
    std::function<
        std::pair<std::shared_ptr<tavro::db::Connection>, std::shared_ptr<tavro::db::Connection>>()>
        openTwoSessions;
};

inline const std::vector<Engine> &engines()
{
    using tavro::db::Connection;
    using tavro::db::SqliteConnection;
    static const std::vector<Engine> list = {
        {QStringLiteral("sqlite"),
         [] {
             // Statements of the module select FROM DUAL, which the suite's database holds.
             auto connection = SqliteConnection::openInMemory(schemas());
             connection->executeScript(QStringLiteral(
                 "CREATE TABLE DUAL (DUMMY VARCHAR2(1)); INSERT INTO DUAL VALUES ('X');"));
             return std::shared_ptr<Connection>(std::move(connection));
         },
         [](Connection &connection, const QString &script) {
             static_cast<SqliteConnection &>(connection).executeScript(script);
         },
         [] {
             // A folder of its own, removed with the last session.
             auto folder = std::make_shared<QTemporaryDir>();
             auto session = [folder] {
                 return std::shared_ptr<Connection>(SqliteConnection::open(folder->path(), schemas())
                                                        .release(),
                                                    [folder](Connection *connection) {
                                                        delete connection;
                                                    });
             };
             return std::make_pair(session(), session());
         }},
        {QStringLiteral("postgresql"),
         []() -> std::shared_ptr<Connection> {
             return pg::configured() ? pg::openFresh(schemas()) : nullptr;
         },
         &pg::runScript,
         [] {
             auto first = pg::openFresh(schemas());
             return std::make_pair(first, pg::openAnother());
         }},
    };
    return list;
}

inline const Engine *findEngine(const QString &name)
{
    for (const Engine &engine : engines()) {
        if (engine.name == name)
            return &engine;
    }
    return nullptr;
}

// The global data table: one row per engine, in column "engine".
inline void addEngineRows()
{
    QTest::addColumn<QString>("engine");
    for (const Engine &engine : engines())
        QTest::newRow(engine.name.toUtf8().constData()) << engine.name;
}

} // namespace dbtest

// A private database on one engine attached, as a host would, to a Database named
// Data_Base. Without the engine nothing is attached and isAvailable() is false.
struct DbFixture
{
    explicit DbFixture(const QString &engineName = QStringLiteral("sqlite"))
        : engine(dbtest::findEngine(engineName))
    {
        database.setDatabaseName(QStringLiteral("Data_Base"));
        if (!engine || !(session.connection = engine->open()))
            return;
        database.setHandle(&session);
    }

    bool isAvailable() const { return session.connection != nullptr; }
    tavro::db::Connection &connection() { return *session.connection; }
    // Runs a script in the engine's own SQL (tables and rows a test starts from).
    void exec(const QString &script) { engine->runScript(connection(), script); }

    const dbtest::Engine *engine = nullptr;
    tavro::db::Session session;
    tavro::db::Database database;
};

// In init(): the fixture for the current engine row, or the test skipped without it.
#define DB_FIXTURE_FOR_ENGINE(fixture) \
    do { \
        QFETCH_GLOBAL(QString, engine); \
        try { \
            fixture = std::make_unique<DbFixture>(engine); \
        } catch (const std::exception &error) { \
            QFAIL(error.what()); \
        } \
        if (!fixture->isAvailable()) \
            QSKIP(qPrintable(QStringLiteral("engine %1 is not available here").arg(engine))); \
    } while (false)

/*
 * Tests how a Database is found by name, attached to a Session, opened through its own connector
 * or a process-wide one, and closed, on each engine row. init builds a DbFixture whose Database,
 * named Data_Base, holds the engine's session. Tests in which a database opens itself use the
 * engine's open function as the connector.
 */
#include "tests/platform/db/DbFixture.h"

#include "platform/core/Errors.h"
#include "platform/db/Query.h"

#include <QTest>

using namespace tavro;
using namespace tavro::db;

class TestDatabase : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DbFixture> m_db;

private slots:
    void initTestCase_data() { dbtest::addEngineRows(); }

    void init() { DB_FIXTURE_FOR_ENGINE(m_db); }

    // The registration is cleared after every test, so a connector registered in one test never
    // serves the next.
    void cleanup()
    {
        m_db.reset();
        Database::registerConnector({});
    }

    // The lookup ignores case: "data_base" finds Data_Base. A query naming a database that no one
    // declared throws when it opens.
    void queriesFindTheirDatabaseByName()
    {
        QCOMPARE(Database::find(QStringLiteral("data_base")), &m_db->database);
        Query q;
        q.setDatabaseName(QStringLiteral("Outro"));
        q.setSqlText(QStringLiteral("select 1 x from dual"));
        QVERIFY_THROWS_EXCEPTION(Error, q.open());
    }

    // The handle must be a Session; any other pointer is refused and the database stays
    // disconnected.
    void refusesAHandleThatIsNoSession()
    {
        Database database;
        int notASession = 42;
        QVERIFY_THROWS_EXCEPTION(Error, database.setHandle(&notASession));
        QVERIFY(!database.isConnected());
    }

    // The first open of the query connects through this database's connector, passes both params
    // and runs afterConnect once. Param lookup ignores case: "default company" reads DEFAULT
    // COMPANY=7. Reopening the query reuses the connection, so afterConnect still counts 1.
    void opensByItselfAndRunsAfterConnect()
    {
        Database database;
        database.setDatabaseName(QStringLiteral("Proprio"));
        database.setParams({QStringLiteral("USER NAME=demo"), QStringLiteral("DEFAULT COMPANY=7")});
        QStringList seenParams;
        int afterConnectRuns = 0;
        database.setConnector([&](const QStringList &params) {
            seenParams = params;
            return m_db->engine->open();
        });
        database.afterConnect = [&](Database &db) {
            ++afterConnectRuns;
            QCOMPARE(db.param(QStringLiteral("default company")), QStringLiteral("7"));
        };
        Query q;
        q.setDatabaseName(QStringLiteral("Proprio"));
        q.setSqlText(QStringLiteral("select 1 x from (select 1 y) z"));
        q.open();
        QCOMPARE(afterConnectRuns, 1);
        QCOMPARE(seenParams.size(), 2);
        q.close();
        q.open();
        QCOMPARE(afterConnectRuns, 1);
    }

    // A database with no connector of its own opens through the registered one and receives its
    // params unchanged.
    void opensThroughTheRegisteredEngine()
    {
        QStringList seenParams;
        Database::registerConnector([&](const QStringList &params) {
            seenParams = params;
            return m_db->engine->open();
        });
        Database database;
        database.setDatabaseName(QStringLiteral("Registrado"));
        database.setParams({QStringLiteral("SERVER NAME=/dados")});
        database.open();
        QVERIFY(database.isConnected());
        QCOMPARE(seenParams, QStringList{QStringLiteral("SERVER NAME=/dados")});
        QVERIFY(Database::openRegistered({}));
    }

    // With nothing registered, openRegistered and open both throw DatabaseError, and the database
    // is left disconnected.
    void withoutAnEngineOpeningFails()
    {
        Database::registerConnector({});
        QVERIFY(!Database::hasRegisteredConnector());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Database::openRegistered({}));
        Database database;
        database.setDatabaseName(QStringLiteral("Sem_Motor"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, database.open());
        QVERIFY(!database.isConnected());
    }

    // The fixture attached its session with setHandle instead of connecting, so afterConnect never
    // runs. Closing the database also deactivates the query opened on it.
    void attachingDoesNotRunAfterConnectAndCloseClosesDataSets()
    {
        DbFixture &db = *m_db;
        int runs = 0;
        db.database.afterConnect = [&](Database &) { ++runs; };
        db.exec(QStringLiteral("CREATE TABLE TAVRO.T (A NUMBER(5));"));
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("select * from tavro.t"));
        q.open();
        QCOMPARE(runs, 0);
        db.database.close();
        QVERIFY(!q.isActive());
        QVERIFY(!db.database.isConnected());
    }

    // Lines are split at CRLF and the trailing break adds no param, so the count is 2. A name that
    // is absent reads as an empty string.
    void paramsText()
    {
        Database database;
        database.setParamsText(QStringLiteral("LANGUAGE=3\r\nDEFAULT COMPANY=5\r\n"));
        QCOMPARE(database.params().size(), 2);
        QCOMPARE(database.param(QStringLiteral("LANGUAGE")), QStringLiteral("3"));
        QCOMPARE(database.param(QStringLiteral("missing")), QString());
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"

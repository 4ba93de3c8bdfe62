#include "tests/platform/db/DbFixture.h"

#include "platform/core/Errors.h"
#include "platform/db/Query.h"

#include <QTest>

using namespace tavro;
using namespace tavro::db;

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void queriesFindTheirDatabaseByName()
    {
        DbFixture db;
        QCOMPARE(Database::find(QStringLiteral("data_base")), &db.database);
        Query q;
        q.setDatabaseName(QStringLiteral("Outro"));
        q.setSqlText(QStringLiteral("select 1 x from dual"));
        QVERIFY_THROWS_EXCEPTION(Error, q.open());
    }

    void refusesAHandleThatIsNoSession()
    {
        Database database;
        int notASession = 42;
        QVERIFY_THROWS_EXCEPTION(Error, database.setHandle(&notASession));
        QVERIFY(!database.isConnected());
    }

    void opensByItselfAndRunsAfterConnect()
    {
        Database database;
        database.setDatabaseName(QStringLiteral("Proprio"));
        database.setParams({QStringLiteral("USER NAME=demo"), QStringLiteral("DEFAULT COMPANY=7")});
        QStringList seenParams;
        int afterConnectRuns = 0;
        database.setConnector([&](const QStringList &params) {
            seenParams = params;
            return std::shared_ptr<Connection>(SqliteConnection::openInMemory());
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

    void attachingDoesNotRunAfterConnectAndCloseClosesDataSets()
    {
        DbFixture db;
        int runs = 0;
        db.database.afterConnect = [&](Database &) { ++runs; };
        db.sqlite->executeScript(QStringLiteral("CREATE TABLE TAVRO.T (A NUMBER(5));"));
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("select * from tavro.t"));
        q.open();
        QCOMPARE(runs, 0);
        db.database.close();
        QVERIFY(!q.isActive());
        QVERIFY(!db.database.isConnected());
    }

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

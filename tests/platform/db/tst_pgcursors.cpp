#include "tests/platform/db/PgTestServer.h"

#include "platform/core/Errors.h"
#include "platform/db/EngineError.h"
#include "platform/db/ProgressWatch.h"
#include "platform/db/StepBudget.h"
#include "platform/db/postgresql/PgStatement.h"

#include <QElapsedTimer>
#include <QTest>

using namespace tavro;
using namespace tavro::db;

// The server reads queries on demand, through cursors: a half-read query holds only a
// cursor's place, outlives the connection's other work (writes, transactions begun and
// ended, other queries) with its rows unchanged, reports a failure where its rows fail,
// and a long statement stops when the user cancels it.
class TestPgCursors : public QObject
{
    Q_OBJECT

private:
    // Several batches, the later ones larger than the first.
    static constexpr int kRows = 3 * PgStatement::kFirstBatch + 1000;

    std::shared_ptr<Connection> m_db;

    void exec(const QString &sql)
    {
        auto statement = m_db->prepare(m_db->dialect().translate(sql).statements[0].sql);
        while (statement->step()) {
        }
    }

    std::unique_ptr<Statement> query(const QString &sql)
    {
        return m_db->prepare(m_db->dialect().translate(sql).statements[0].sql);
    }

    static QList<qlonglong> readAll(Statement &statement)
    {
        QList<qlonglong> list;
        while (statement.step())
            list << statement.value(0).toLongLong();
        return list;
    }

    static QList<qlonglong> range(qlonglong first, qlonglong last)
    {
        QList<qlonglong> list;
        for (qlonglong value = first; value <= last; ++value)
            list << value;
        return list;
    }

    // Cursors open on the session, besides the one that counts them.
    qlonglong openCursors()
    {
        auto count = m_db->prepare(
            QStringLiteral("SELECT COUNT(*) FROM pg_cursors WHERE name LIKE 'tavro_cursor_%'"));
        count->step();
        return count->value(0).toLongLong() - 1;
    }

    // Reads a statement past its first batch, into its second.
    static QList<qlonglong> readPastFirstBatch(Statement &statement)
    {
        QList<qlonglong> list;
        while (list.size() <= PgStatement::kFirstBatch && statement.step())
            list << statement.value(0).toLongLong();
        return list;
    }

private slots:
    void initTestCase()
    {
        if (!dbtest::pg::configured())
            QSKIP("no PostgreSQL server named in TAVRO_TEST_PG_URI");
    }

    void init()
    {
        m_db = dbtest::pg::openFresh({QStringLiteral("TAVRO")});
        static_cast<PgConnection &>(*m_db).executeScript(
            QStringLiteral("CREATE TABLE TAVRO.T (A NUMERIC(10) PRIMARY KEY);"
                           "INSERT INTO TAVRO.T SELECT generate_series(1, %1);")
                .arg(kRows));
    }

    void cleanup() { m_db.reset(); }

    void aLargeQueryOpensWithItsFirstBatchAndReadsWholeAsBefore()
    {
        auto statement = query(QStringLiteral("SELECT A FROM TAVRO.T ORDER BY A"));
        QVERIFY(statement->step());
        QCOMPARE(openCursors(), 1);
        QList<qlonglong> rows{statement->value(0).toLongLong()};
        rows += readAll(*statement);
        QCOMPARE(rows, range(1, kRows));
        // Read to its end, it lets go of the server: no cursor, no transaction left open.
        QCOMPARE(openCursors(), 0);
        QVERIFY(!m_db->inTransaction());

        // The same rows as when the whole result is read at once (writes refused).
        m_db->setWritesRefused(true);
        auto whole = query(QStringLiteral("SELECT A FROM TAVRO.T ORDER BY A"));
        QCOMPARE(readAll(*whole), rows);
    }

    void twoQueriesInterleavedWhileALookupRuns()
    {
        auto up = query(QStringLiteral("SELECT A FROM TAVRO.T ORDER BY A"));
        auto down = query(QStringLiteral("SELECT A FROM TAVRO.T ORDER BY A DESC"));
        QList<qlonglong> ups, downs;
        while (up->step()) {
            QVERIFY(down->step());
            ups << up->value(0).toLongLong();
            downs << down->value(0).toLongLong();
            if (ups.size() == 100) {
                auto lookup = query(QStringLiteral("SELECT A FROM TAVRO.T WHERE A = :A"));
                lookup->bind(1, QStringLiteral("77"));
                QCOMPARE(readAll(*lookup), QList<qlonglong>{77});
            }
        }
        QVERIFY(!down->step());
        QCOMPARE(ups, range(1, kRows));
        std::reverse(downs.begin(), downs.end());
        QCOMPARE(downs, ups);
    }

    // A statement read in part keeps giving the rows it was opened on whatever the
    // connection does meanwhile; what the connection writes is stored as it says.
    void halfReadStatementAcrossTheConnectionsWork_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QList<qlonglong>>("stored"); // rows beyond kRows afterwards
        QTest::newRow("write outside a transaction") << "write" << QList<qlonglong>{kRows + 1};
        QTest::newRow("begin, write, commit") << "commit" << QList<qlonglong>{kRows + 1};
        QTest::newRow("begin, write, rollback") << "rollback" << QList<qlonglong>{};
        QTest::newRow("savepoint rolled back")
            << "rollback to savepoint" << QList<qlonglong>{kRows + 1};
    }

    void halfReadStatementAcrossTheConnectionsWork()
    {
        QFETCH(QString, work);
        QFETCH(QList<qlonglong>, stored);
        const bool inTransaction = work != u"write";
        if (work == u"rollback")
            m_db->begin(); // the statement opens inside the transaction it outlives
        auto statement = query(QStringLiteral("SELECT A FROM TAVRO.T ORDER BY A"));
        QList<qlonglong> rows = readPastFirstBatch(*statement);
        if (inTransaction && !m_db->inTransaction())
            m_db->begin();
        exec(QStringLiteral("INSERT INTO TAVRO.T VALUES (%1)").arg(kRows + 1));
        if (work == u"rollback to savepoint") {
            m_db->savepoint(QStringLiteral("antes"));
            exec(QStringLiteral("INSERT INTO TAVRO.T VALUES (%1)").arg(kRows + 2));
            m_db->rollbackToSavepoint(QStringLiteral("antes"));
            m_db->commit();
        } else if (work == u"commit") {
            m_db->commit();
        } else if (work == u"rollback") {
            m_db->rollback();
        }
        rows += readAll(*statement);
        QCOMPARE(rows, range(1, kRows));
        QVERIFY(!m_db->inTransaction());

        // Stored as said, seen by another session.
        const auto other = dbtest::pg::openAnother();
        auto beyond = other->prepare(
            QStringLiteral("SELECT A FROM TAVRO.T WHERE A > %1 ORDER BY A").arg(kRows));
        QCOMPARE(readAll(*beyond), stored);
    }

    void aLaterBatchThatFailsReportsTheErrorAndTheTransactionGoesOn()
    {
        m_db->begin();
        exec(QStringLiteral("INSERT INTO TAVRO.T VALUES (%1)").arg(kRows + 1));
        // Fails on row 200, past the first batch.
        auto statement = query(QStringLiteral("SELECT 1 / (A - 200) FROM TAVRO.T ORDER BY A"));
        int read = 0;
        try {
            while (statement->step())
                ++read;
            QFAIL("a division by zero read on");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(u"22012"), qPrintable(error.message()));
        }
        QVERIFY(read >= PgStatement::kFirstBatch);
        QVERIFY(read < 200);
        QVERIFY(!statement->step()); // the set ends there
        // Only the failed read was taken back.
        QVERIFY(m_db->inTransaction());
        exec(QStringLiteral("INSERT INTO TAVRO.T VALUES (%1)").arg(kRows + 2));
        m_db->commit();
        auto beyond = query(
            QStringLiteral("SELECT A FROM TAVRO.T WHERE A > %1 ORDER BY A").arg(kRows));
        QCOMPARE(readAll(*beyond), (QList<qlonglong>{kRows + 1, kRows + 2}));
        // Run again, it reads again from the start.
        statement->reset();
        QVERIFY(statement->step());
        QVERIFY(statement->value(0).toDouble() < 0);
    }

    void aFailureMetWhileATransactionEndsReachesTheStatementsReader()
    {
        auto statement = query(QStringLiteral("SELECT 1 / (A - 200) FROM TAVRO.T ORDER BY A"));
        const int read = readPastFirstBatch(*statement).size();
        m_db->begin(); // reads the rest first, and meets the division by zero
        exec(QStringLiteral("INSERT INTO TAVRO.T VALUES (%1)").arg(kRows + 1));
        m_db->commit();
        int more = 0;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, {
            while (statement->step())
                ++more;
        });
        QVERIFY(read + more < 200);
    }

    void aLongStatementIsCancelledWhenTheWatcherAsks_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("alone") << false;
        QTest::newRow("in a transaction") << true;
    }

    void aLongStatementIsCancelledWhenTheWatcherAsks()
    {
        QFETCH(bool, inTransaction);
        if (inTransaction) {
            m_db->begin();
            exec(QStringLiteral("INSERT INTO TAVRO.T VALUES (%1)").arg(kRows + 1));
        }
        QElapsedTimer running;
        int calls = 0;
        setProgressWatcher(*m_db, [&] {
            ++calls;
            return running.elapsed() > 300;
        });
        running.start();
        try {
            auto sleep = m_db->prepare(QStringLiteral("SELECT pg_sleep(60)"));
            sleep->step();
            QFAIL("the statement was not cancelled");
        } catch (const DatabaseError &error) {
            QCOMPARE(failureOf(error), DatabaseFailure::Interrupted);
            QVERIFY2(error.message().startsWith(u"A operação foi cancelada a pedido do usuário"),
                     qPrintable(error.message()));
        }
        QVERIFY(calls > 1);
        QVERIFY(running.elapsed() < 30000);
        setProgressWatcher(*m_db, {});
        // The session goes on, and so does its transaction.
        QCOMPARE(m_db->inTransaction(), inTransaction);
        exec(QStringLiteral("INSERT INTO TAVRO.T VALUES (%1)").arg(kRows + 2));
        m_db->commit();
        auto beyond = query(
            QStringLiteral("SELECT A FROM TAVRO.T WHERE A > %1 ORDER BY A").arg(kRows));
        const QList<qlonglong> stored = inTransaction ? QList<qlonglong>{kRows + 1, kRows + 2}
                                                      : QList<qlonglong>{kRows + 2};
        QCOMPARE(readAll(*beyond), stored);
    }

    // A step budget counts the server's running time as the embedded engine's steps: a
    // statement that would never end stops after about as long on either engine.
    void aStepBudgetStopsALongStatement()
    {
        QElapsedTimer running;
        running.start();
        const StepBudget budget(*m_db, 5000); // half a second of the server's work
        try {
            auto sleep = m_db->prepare(QStringLiteral("SELECT pg_sleep(60)"));
            sleep->step();
            QFAIL("the statement ran to its end");
        } catch (const DatabaseError &error) {
            QCOMPARE(failureOf(error), DatabaseFailure::Interrupted);
        }
        QVERIFY(budget.exhausted());
        QVERIFY2(running.elapsed() < 10000, qPrintable(QString::number(running.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestPgCursors)
#include "tst_pgcursors.moc"

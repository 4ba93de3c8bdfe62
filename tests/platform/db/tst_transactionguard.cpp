/*
 * Tests TransactionGuard and SavepointGuard on each database engine that DbFixture provides, using
 * a one-column table TAVRO.T created fresh for every test function. An Own guard opens a
 * transaction and must commit explicitly, or it rolls back when it goes out of scope. A Join guard
 * rides along on an open transaction, or owns one when none is open. A savepoint guard undoes only
 * its own work unless released, and opens a transaction itself when none is open. Each test reads
 * the table back through values() to see which rows survived.
 */
#include "tests/platform/db/DbFixture.h"

#include "platform/core/Errors.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/TransactionGuard.h"

#include <QTest>

#include <optional>
#include <stdexcept>

using namespace tavro;
using namespace tavro::db;

class TestTransactionGuard : public QObject
{
    Q_OBJECT

private:
    // Created in init() and dropped in cleanup(), so each test function starts on a new fixture
    // with an empty table.
    std::unique_ptr<DbFixture> m_db;

    Connection &connection() { return m_db->connection(); }

    void insert(int value)
    {
        // The insert is written in Oracle syntax and passed through the connection's dialect; only
        // the first translated statement runs, with the named parameter :a bound at position 1.
        const TranslatedStatement translated = connection()
                                                   .dialect()
                                                   .translate(QStringLiteral(
                                                       "insert into tavro.t values (:a)"))
                                                   .statements.at(0);
        auto statement = connection().prepare(translated.sql);
        statement->bind(1, value);
        statement->step();
    }

    QList<qlonglong> values()
    {
        // Ordering by A makes the comparisons with QList literals independent of the order of the
        // inserts.
        auto statement = connection().prepare(QStringLiteral("SELECT A FROM TAVRO.T ORDER BY A"));
        QList<qlonglong> result;
        while (statement->step())
            result << statement->value(0).toLongLong();
        return result;
    }

private slots:
    // Every test function runs once for each engine row added here.
    void initTestCase_data() { dbtest::addEngineRows(); }

    void init()
    {
        DB_FIXTURE_FOR_ENGINE(m_db);
        // Created before any guard exists, so no transaction is open when a test body begins.
        m_db->exec(QStringLiteral("CREATE TABLE TAVRO.T (A NUMBER(5));"));
    }

    void cleanup() { m_db.reset(); }

    void transactionCommitsOrRollsBack_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("committed") << false;
        QTest::newRow("left by an exception") << true;
    }

    void transactionCommitsOrRollsBack()
    {
        QFETCH(bool, fails);
        try {
            // Constructing an Own guard opens the transaction at once, as the next check shows.
            TransactionGuard transaction(connection(), TransactionGuard::Mode::Own);
            QVERIFY(connection().inTransaction());
            insert(1);
            // The throw skips commit(), and destroying the guard while unwinding must roll the
            // insert back, which leaves an empty table.
            if (fails)
                throw DatabaseError(QStringLiteral("falhou"));
            transaction.commit();
        } catch (const DatabaseError &) {
        }
        QVERIFY(!connection().inTransaction());
        QCOMPARE(values(), fails ? QList<qlonglong>{} : QList<qlonglong>{1});
    }

    void transactionRefusesASecondOne()
    {
        TransactionGuard outer(connection(), TransactionGuard::Mode::Own);
        // An Own guard throws DatabaseError instead of starting while another transaction is open.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 TransactionGuard(connection(), TransactionGuard::Mode::Own));
        QVERIFY(connection().inTransaction()); // the refused guard rolled nothing back
    }

    // A joining guard leaves the open transaction to its owner, whatever becomes of its
    // own work; with none open it is the owner.
    void joinLeavesTheTransactionToItsOwner_data()
    {
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("joinedFails");
        QTest::addColumn<bool>("ownerCommits");
        QTest::addColumn<QList<qlonglong>>("stored");
        QTest::newRow("joined, owner commits") << true << false << true << QList<qlonglong>{1, 2};
        QTest::newRow("joined fails, owner commits")
            << true << true << true << QList<qlonglong>{1, 2};
        QTest::newRow("joined, owner rolls back") << true << false << false << QList<qlonglong>{};
        QTest::newRow("none open, committed") << false << false << false << QList<qlonglong>{2};
        QTest::newRow("none open, failed") << false << true << false << QList<qlonglong>{};
    }

    void joinLeavesTheTransactionToItsOwner()
    {
        QFETCH(bool, opened);
        QFETCH(bool, joinedFails);
        QFETCH(bool, ownerCommits);
        QFETCH(QList<qlonglong>, stored);
        // std::optional lets the owner exist only in the rows with an open transaction, and lets
        // the test destroy it at a chosen point with reset().
        std::optional<TransactionGuard> owner;
        if (opened) {
            owner.emplace(connection(), TransactionGuard::Mode::Own);
            insert(1);
        }
        try {
            TransactionGuard joined(connection(), TransactionGuard::Mode::Join);
            // With nothing open the joining guard becomes the owner, so its commit or rollback
            // really ends the transaction.
            QCOMPARE(joined.ownsTransaction(), !opened);
            insert(2);
            // When joined to an owner this failure does not undo insert(2): the "joined fails,
            // owner commits" row still stores both 1 and 2.
            if (joinedFails)
                throw DatabaseError(QStringLiteral("falhou"));
            joined.commit();
        } catch (const DatabaseError &) {
        }
        // A joined guard leaves the transaction open, while an owning one has ended it either way.
        QCOMPARE(connection().inTransaction(), opened);
        if (owner && ownerCommits)
            owner->commit();
        // Destroying an owner that never committed rolls back both inserts, which is why "joined,
        // owner rolls back" expects an empty table.
        owner.reset();
        QVERIFY(!connection().inTransaction());
        QCOMPARE(values(), stored);
    }

    void savepointUndoesOnlyItsOwnWork()
    {
        TransactionGuard transaction(connection(), TransactionGuard::Mode::Own);
        insert(1);
        try {
            // Unwinding past this unreleased savepoint undoes insert(2) but keeps the outer
            // transaction and insert(1).
            SavepointGuard savepoint(connection(), QStringLiteral("sp"));
            insert(2);
            throw DatabaseError(QStringLiteral("falhou"));
        } catch (const DatabaseError &) {
        }
        QVERIFY(connection().inTransaction());
        transaction.commit();
        QCOMPARE(values(), QList<qlonglong>{1});
    }

    void savepointOutsideATransactionIsOne()
    {
        {
            // With no transaction open the savepoint opens one, and release() commits it, since
            // the row is still stored after the scope ends.
            SavepointGuard savepoint(connection(), QStringLiteral("sp"));
            QVERIFY(connection().inTransaction());
            insert(1);
            savepoint.release();
        }
        QVERIFY(!connection().inTransaction());
        QCOMPARE(values(), QList<qlonglong>{1});
    }

    void nestedSavepoints()
    {
        {
            SavepointGuard outer(connection(), QStringLiteral("outer"));
            insert(1);
            {
                SavepointGuard inner(connection(), QStringLiteral("inner"));
                insert(2);
                // Left without release: the inner work goes, the outer stays.
            }
            {
                // The name "inner" can be used again because the first inner savepoint was already
                // rolled back when its scope ended.
                SavepointGuard kept(connection(), QStringLiteral("inner"));
                insert(3);
                kept.release();
            }
            outer.release();
        }
        QCOMPARE(values(), (QList<qlonglong>{1, 3}));
    }

    void failedRollbackDoesNotHideTheFirstError()
    {
        // The work ends the transaction and then fails: rolling back to the savepoint
        // fails too, and the work's error must still be the one that arrives.
        try {
            SavepointGuard savepoint(connection(), QStringLiteral("sp"));
            insert(1);
            // Committing here ends the transaction under the savepoint, so rolling back to it
            // during unwinding fails, and insert(1) is already stored.
            connection().commit();
            throw std::runtime_error("primeiro erro");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("primeiro erro"));
        }
        QVERIFY(!connection().inTransaction());
        QCOMPARE(values(), QList<qlonglong>{1});
    }
};

QTEST_GUILESS_MAIN(TestTransactionGuard)
#include "tst_transactionguard.moc"

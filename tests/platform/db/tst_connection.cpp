/*
 * Tests the rules Connection applies before it calls its engine hooks. RecordingConnection is an
 * engine whose drv_ methods only append their name to calls and track whether a transaction is
 * open. Each test drives begin, commit, rollback, savepoints or the guards, then inspects calls,
 * so a call the rules stopped shows as its absence from the list. failRollback makes both rollback
 * hooks throw, to show what the guards do when undoing fails.
 */
#include "platform/core/Errors.h"
#include "platform/db/Connection.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/TransactionGuard.h"

#include <QTest>

#include <optional>
#include <stdexcept>

using namespace tavro;
using namespace tavro::db;

namespace {

// An engine that only records what the shared rules let through to it, and can be told
// to fail its rollbacks.
class RecordingConnection final : public Connection
{
public:
    // The hook calls in the order they reached the engine, e.g. "begin", "savepoint sp", "rollback
    // to sp".
    QStringList calls;
    bool failRollback = false;

    // These tests run no SQL, so no dialect is ever needed.
    const OracleDialect &dialect() const override { throw Error(QStringLiteral("no dialect")); }

protected:
    // No statement is prepared or run in these tests.
    std::unique_ptr<Statement> drv_prepare(const QString &) override { return nullptr; }
    void drv_begin() override
    {
        record(QStringLiteral("begin"));
        m_open = true;
    }
    void drv_commit() override
    {
        record(QStringLiteral("commit"));
        m_open = false;
    }
    // The call is recorded before the throw, so a test can see the rollback was tried; when it
    // fails, m_open stays true.
    void drv_rollback() override
    {
        record(QStringLiteral("rollback"));
        if (failRollback)
            throw DatabaseError(QStringLiteral("rollback falhou"));
        m_open = false;
    }
    // True from begin until commit or a rollback that did not throw.
    bool drv_inTransaction() const override { return m_open; }
    void drv_savepoint(const QString &name) override
    {
        record(QStringLiteral("savepoint ") + name);
    }
    void drv_releaseSavepoint(const QString &name) override
    {
        record(QStringLiteral("release ") + name);
    }
    void drv_setWritesRefused(bool refused) override
    {
        record(refused ? QStringLiteral("refuse writes") : QStringLiteral("allow writes"));
    }
    void drv_rollbackToSavepoint(const QString &name) override
    {
        record(QStringLiteral("rollback to ") + name);
        if (failRollback)
            throw DatabaseError(QStringLiteral("rollback falhou"));
    }

private:
    void record(const QString &call) { calls << call; }
    bool m_open = false;
};

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    // The second begin throws before reaching the engine, so "begin" is recorded only once.
    void oneTransactionAtATime()
    {
        RecordingConnection connection;
        connection.begin();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, connection.begin());
        QCOMPARE(connection.calls, QStringList{QStringLiteral("begin")});
    }

    // With no transaction open, commit and rollback return without calling any hook.
    void commitAndRollbackOutsideATransactionDoNothing()
    {
        RecordingConnection connection;
        connection.commit();
        connection.rollback();
        QVERIFY(connection.calls.isEmpty());
    }

    // An empty name, and one carrying a quote followed by statement text.
    void savepointNamesAreCheckedBeforeTheEngineSeesThem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("quote") << QStringLiteral("a\"; DROP TABLE T; --");
    }

    // All three savepoint calls must throw before any hook is called, so calls stays empty.
    void savepointNamesAreCheckedBeforeTheEngineSeesThem()
    {
        QFETCH(QString, name);
        RecordingConnection connection;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, connection.savepoint(name));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, connection.releaseSavepoint(name));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, connection.rollbackToSavepoint(name));
        QVERIFY(connection.calls.isEmpty());
    }

    void failedRollbackOfAGuardDoesNotHideTheFirstError_data()
    {
        QTest::addColumn<bool>("savepoint");
        QTest::newRow("transaction") << false;
        QTest::newRow("savepoint") << true;
    }

    // The guard is destroyed while the first exception unwinds and its rollback throws too. The
    // test expects the first error to be the one caught, and the last recorded call to show the
    // rollback was still attempted.
    void failedRollbackOfAGuardDoesNotHideTheFirstError()
    {
        QFETCH(bool, savepoint);
        RecordingConnection connection;
        connection.failRollback = true;
        QString caught;
        try {
            std::optional<TransactionGuard> transaction;
            std::optional<SavepointGuard> point;
            if (savepoint)
                point.emplace(connection, QStringLiteral("sp"));
            else
                transaction.emplace(connection, TransactionGuard::Mode::Own);
            throw std::runtime_error("primeiro erro");
        } catch (const std::exception &error) {
            caught = QString::fromUtf8(error.what());
        }
        QCOMPARE(caught, QStringLiteral("primeiro erro"));
        QVERIFY(connection.calls.last().startsWith(u"rollback"));
    }

    // An explicit rollback lets its failure through as a DatabaseError, unlike the unwinding case,
    // and the guard counts as inactive even though the rollback failed.
    void explicitRollbackReportsItsFailure()
    {
        RecordingConnection connection;
        SavepointGuard point(connection, QStringLiteral("sp"));
        connection.failRollback = true;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, point.rollback());
        QVERIFY(!point.isActive());
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"

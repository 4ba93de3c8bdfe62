/*
 * Runs only against a PostgreSQL server named in an environment variable, skipping every test when
 * none is set. Before each test, init opens a connection on a TAVRO schema and fills table T with
 * the single row 1, and cleanup drops it afterwards. Tests send Oracle-style SQL through exec,
 * which translates it with the connection's dialect, and read the table back in key order with
 * values. Several tests open a second session with openAnother, or switch refused writes on and
 * off on the first connection, to see what the server engine does between sessions and within one
 * transaction.
 */
#include "tests/platform/db/PgTestServer.h"

#include "platform/core/Errors.h"
#include "platform/db/EngineError.h"
#include "platform/db/RoutineEffect.h"
#include "platform/db/postgresql/PgConnection.h"

#include <QTest>

using namespace tavro;
using namespace tavro::db;

// What only the server engine has to get right: waiting for another session's lock a
// bounded time, refusing to connect without showing where, refusing writes on request
// without ending the transaction around it (and the routines that would change the
// session), naming in its failures what the module named, several statements open on one
// connection.
class TestPgConnection : public QObject
{
    Q_OBJECT

private:
    // Replaced in init and released in cleanup, so each test starts on its own connection with T
    // holding only the row 1.
    std::shared_ptr<Connection> m_first;

    static void exec(Connection &connection, const QString &sql)
    {
        // Runs only the first statement the dialect produces, so each call must pass a single
        // statement.
        auto statement = connection.prepare(connection.dialect().translate(sql).statements[0].sql);
        // Stepping until step returns false drains any rows, so the statement has run to its end
        // before exec returns.
        while (statement->step()) {
        }
    }

    static QList<qlonglong> values(Connection &connection)
    {
        // The ORDER BY lets tests compare the result with a sorted list.
        auto statement = connection.prepare(QStringLiteral("SELECT A FROM TAVRO.T ORDER BY A"));
        QList<qlonglong> list;
        while (statement->step())
            list << statement->value(0).toLongLong();
        return list;
    }

private slots:
    void initTestCase()
    {
        if (!dbtest::pg::configured())
            QSKIP("no PostgreSQL server named in TAVRO_TEST_PG_URI");
        // Set before any connection is opened, so the lock test's second session waits a bounded
        // time on a held lock rather than blocking the test.
        qputenv("TAVRO_BUSY_TIMEOUT", "300");
    }

    void init()
    {
        m_first = dbtest::pg::openFresh({QStringLiteral("TAVRO")});
        // Creates the table fresh in each init, so every test starts from the row 1 alone.
        dbtest::pg::runScript(*m_first,
                              QStringLiteral("CREATE TABLE TAVRO.T (A NUMBER(5) PRIMARY KEY);"
                                             "INSERT INTO TAVRO.T VALUES (1);"));
    }

    void cleanup() { m_first.reset(); }

    void aLockHeldByAnotherSessionIsWaitedForTheBusyTime()
    {
        m_first->begin();
        exec(*m_first, QStringLiteral("update tavro.t set a = 2 where a = 1"));
        // The first session's uncommitted update still holds the lock on row 1, so the second
        // session's update of that row must wait and then fail as Busy, carrying PostgreSQL's
        // lock-not-available state 55P03.
        const auto second = dbtest::pg::openAnother();
        second->begin();
        try {
            exec(*second, QStringLiteral("update tavro.t set a = 3 where a = 1"));
            QFAIL("the second session wrote a locked row");
        } catch (const DatabaseError &error) {
            QCOMPARE(failureOf(error), DatabaseFailure::Busy);
            QVERIFY2(error.message().contains(u"55P03"), qPrintable(error.message()));
        }
        // The refused statement took back only itself: the second session goes on.
        exec(*second, QStringLiteral("insert into tavro.t values (7)"));
        second->commit();
        m_first->commit();
        // Row 1 became 2 through the first session, and the second session inserted 7, so the
        // table reads {2, 7}.
        QCOMPARE(values(*m_first), (QList<qlonglong>{2, 7}));
    }

    void aServerThatCannotBeReachedIsNamedWithoutItsPassword()
    {
        try {
            // The host points at a socket directory that is not there, so the connection must
            // fail, and its message must leave out the password given in the URI.
            PgConnection::open(
                QStringLiteral("postgresql://tavro:segredo@/tavro?host=/nonexistent-i31&port=9"));
            QFAIL("connected to nothing");
        } catch (const DatabaseError &error) {
            QVERIFY2(!error.message().contains(u"segredo"), qPrintable(error.message()));
            QVERIFY(error.message().startsWith(u"Não foi possível conectar ao servidor"));
        }
    }

    void refusedWritesKeepTheTransactionAndItsWork()
    {
        m_first->begin();
        exec(*m_first, QStringLiteral("insert into tavro.t values (2)"));
        // Switched on in the middle of an open transaction: the insert of 3 must fail as ReadOnly
        // while the earlier insert of 2 stays, then 4 goes in once writes are allowed again,
        // giving {1, 2, 4} after commit.
        m_first->setWritesRefused(true);
        try {
            exec(*m_first, QStringLiteral("insert into tavro.t values (3)"));
            QFAIL("a write ran while writes were refused");
        } catch (const DatabaseError &error) {
            QCOMPARE(failureOf(error), DatabaseFailure::ReadOnly);
        }
        QCOMPARE(values(*m_first), (QList<qlonglong>{1, 2}));
        m_first->setWritesRefused(false);
        exec(*m_first, QStringLiteral("insert into tavro.t values (4)"));
        m_first->commit();
        QCOMPARE(values(*m_first), (QList<qlonglong>{1, 2, 4}));
    }

    // The server's words for a failure name tables and columns as the module writes them
    // (it stores them with their case swapped); a value or a text it quotes stays as it is.
    void failuresNameWhatTheModuleNamed_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("named");
        QTest::newRow("table") << "select a from tavro.nao_existe"
                               << "relation \"TAVRO.NAO_EXISTE\" does not exist";
        QTest::newRow("quoted column") << "select \"Nada\" from tavro.t"
                                       << "column \"Nada\" does not exist";
        QTest::newRow("key of a row") << "insert into tavro.t values (1)"
                                      << "unique constraint \"T_PKEY\"";
        QTest::newRow("refused value") << "select to_number('abc') from dual"
                                       << "numeric: \"abc\"";
        QTest::newRow("text a syntax error stopped at") << "select 'x' 'y' from tavro.t"
                                                        << "at or near \"'y'\"";
    }

    void failuresNameWhatTheModuleNamed()
    {
        QFETCH(QString, sql);
        QFETCH(QString, named);
        try {
            exec(*m_first, sql);
            QFAIL("the statement ran");
        } catch (const DatabaseError &error) {
            QVERIFY2(error.message().contains(named), qPrintable(error.message()));
        }
    }

    // While writes are refused, a statement calling a routine that changes its session
    // (one the suite keeps outside any table) is refused before it runs, however the
    // routine is named; one that only reads runs.
    void routinesThatChangeTheSessionAreRefusedWhileWritesAre_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("refused");
        QTest::newRow("by its Oracle name") << "select tavro.pkg_teste.muda() from dual" << true;
        QTest::newRow("by its server name, quoted")
            << "select \"TAVRO\".\"PKG_TESTE__MUDA\" ( ) from dual" << true;
        QTest::newRow("without its schema") << "select pkg_teste__muda() from dual" << true;
        QTest::newRow("one that only reads") << "select tavro.pkg_teste.le() from dual" << false;
    }

    void routinesThatChangeTheSessionAreRefusedWhileWritesAre()
    {
        QFETCH(QString, sql);
        QFETCH(bool, refused);
        // The cast relies on init having opened a PgConnection, since executeScript and addRoutine
        // are called on it directly.
        auto &server = static_cast<PgConnection &>(*m_first);
        server.executeScript(QStringLiteral(
            "CREATE FUNCTION TAVRO.PKG_TESTE__MUDA() RETURNS INT LANGUAGE SQL AS $$ SELECT 1 $$;"
            "CREATE FUNCTION TAVRO.PKG_TESTE__LE() RETURNS INT LANGUAGE SQL STABLE AS"
            " $$ SELECT 1 $$;"));
        // Each routine's effect is registered under its Oracle name, while the server function
        // joins package and routine with a double underscore.
        server.addRoutine(QStringLiteral("TAVRO.PKG_TESTE.MUDA"), RoutineEffect::Changes);
        server.addRoutine(QStringLiteral("TAVRO.PKG_TESTE.LE"), RoutineEffect::PureRead);
        m_first->setWritesRefused(true);
        // Stays empty if the statement runs, so the read-only routine must compare equal to an
        // empty QString.
        QString failure;
        try {
            exec(*m_first, sql);
        } catch (const DatabaseError &error) {
            failure = error.message();
        }
        // Writes are allowed again before the comparison, so the closing call to the changing
        // routine must succeed.
        m_first->setWritesRefused(false);
        QCOMPARE(failure,
                 refused ? routineRefusedWhileReading(QStringLiteral("TAVRO.PKG_TESTE.MUDA"))
                         : QString());
        // Refused only while writes are.
        exec(*m_first, QStringLiteral("select tavro.pkg_teste.muda() from dual"));
    }

    void severalStatementsStayOpenOnOneConnection()
    {
        exec(*m_first, QStringLiteral("insert into tavro.t values (2)"));
        // Both statements are prepared before either one steps, and are then stepped in turn,
        // which checks that one connection can keep two cursors open at the same time.
        auto outer = m_first->prepare(QStringLiteral("SELECT A FROM TAVRO.T ORDER BY A"));
        auto inner = m_first->prepare(QStringLiteral("SELECT A * 10 FROM TAVRO.T ORDER BY A"));
        QList<qlonglong> seen;
        while (outer->step()) {
            QVERIFY(inner->step());
            seen << outer->value(0).toLongLong() << inner->value(0).toLongLong();
        }
        // With rows 1 and 2, each outer value is followed by ten times itself from the inner
        // statement.
        QCOMPARE(seen, (QList<qlonglong>{1, 10, 2, 20}));
    }
};

QTEST_GUILESS_MAIN(TestPgConnection)
#include "tst_pgconnection.moc"

/*
 * Tests how runReadOnlyQuery and SqliteConnection statements treat text a user typed, on an
 * in-memory SQLite database. The database holds T with two rows, an empty W, and four routines
 * registered in init: three marked Effect::Changes and one marked PureRead. The tests cover
 * prepare refusing a second statement and statements reporting whether they read only. They also
 * check that runReadOnlyQuery refuses anything that writes or calls a changing routine, leaving T,
 * W, g_sessionCompany and the transaction state as they were. init resets the global counters so
 * each test starts from company 1 and zero calls.
 */
#include "platform/core/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/ReadOnlyQuery.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QTest>

#include <sqlite3.h>

using namespace tavro;
using namespace Qt::StringLiterals;

namespace {

// TAVRO.PKG_T.GRAVA: a suite routine that writes a row of TAVRO.W whenever it is called.
void grava(sqlite3_context *context, int, sqlite3_value **)
{
    // On success the routine returns 0. On an Error, sqlite3_result_error fails the SQL call with
    // the error's message, so the statement that called it fails too.
    try {
        auto insert = db::SqliteConnection::prepareOn(sqlite3_context_db_handle(context),
                                                      u"INSERT INTO TAVRO.W (N) VALUES (99)"_s);
        insert->step();
        sqlite3_result_int(context, 0);
    } catch (const Error &error) {
        sqlite3_result_error(context, error.message().toUtf8().constData(), -1);
    }
}

// TAVRO.PKG_T.GRAVA_T: writes a row into TAVRO.T, the table a query over it is reading.
void gravaNaTabelaLida(sqlite3_context *context, int, sqlite3_value **)
{
    try {
        auto insert = db::SqliteConnection::prepareOn(sqlite3_context_db_handle(context),
                                                      u"INSERT INTO TAVRO.T (N) VALUES (99)"_s);
        insert->step();
        sqlite3_result_int(context, 0);
    } catch (const Error &error) {
        sqlite3_result_error(context, error.message().toUtf8().constData(), -1);
    }
}

// Session state of the routines below, as a suite package keeps its own.
int g_sessionCompany = 1;
// Counts calls of le; readsOnlyTheFirstRow expects exactly one.
int g_calls = 0;

// TAVRO.PKG_T.MUDA_EMPRESA: changes the session's company, writing no row.
void mudaEmpresa(sqlite3_context *context, int, sqlite3_value **argv)
{
    // argv[0] is the single argument declared when the routine was registered.
    g_sessionCompany = sqlite3_value_int(argv[0]);
    sqlite3_result_null(context);
}

// TAVRO.PKG_T.LE: reads only; counts its calls.
void le(sqlite3_context *context, int, sqlite3_value **)
{
    ++g_calls;
    sqlite3_result_int(context, g_sessionCompany);
}

} // namespace

// What reaches the engine from text a user typed: one statement that only reads.
class TestReadOnlyQuery : public QObject
{
    Q_OBJECT

private:
    // A fresh in-memory connection for each test, so no test sees another's rows.
    std::unique_ptr<db::SqliteConnection> m_connection;

    // The table name is concatenated into the statement, and the first column of its only row is
    // returned.
    qint64 rows(const QString &table = u"TAVRO.T"_s)
    {
        auto count = m_connection->prepare(u"SELECT COUNT(*) FROM "_s + table);
        count->step();
        return count->value(0).toLongLong();
    }

private slots:
    void init()
    {
        m_connection = db::SqliteConnection::openInMemory({u"TAVRO"_s});
        m_connection->executeScript(
            u"CREATE TABLE TAVRO.T (N NUMBER(10)); INSERT INTO TAVRO.T VALUES (1), (2);"
            "CREATE TABLE TAVRO.W (N NUMBER(10))"_s);
        using Effect = db::SqliteConnection::RoutineEffect;
        // Routines marked Changes are refused by runReadOnlyQuery even when no row calls them;
        // PureRead routines may run. SQL reaches them as TAVRO.PKG_T.GRAVA or by the engine name
        // TAVRO__PKG_T__GRAVA.
        m_connection->createRoutine(u"TAVRO.PKG_T.GRAVA"_s, 0, &grava, nullptr, Effect::Changes);
        m_connection->createRoutine(u"TAVRO.PKG_T.GRAVA_T"_s,
                                    0,
                                    &gravaNaTabelaLida,
                                    nullptr,
                                    Effect::Changes);
        m_connection->createRoutine(u"TAVRO.PKG_T.MUDA_EMPRESA"_s,
                                    1,
                                    &mudaEmpresa,
                                    nullptr,
                                    Effect::Changes);
        m_connection->createRoutine(u"TAVRO.PKG_T.LE"_s, 0, &le, nullptr, Effect::PureRead);
        // Routines in earlier tests change these globals, so they are reset here.
        g_sessionCompany = 1;
        g_calls = 0;
    }

    void engineRefusesSecondStatement_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one") << u"SELECT N FROM TAVRO.T"_s << true;
        QTest::newRow("closing semicolon") << u"SELECT N FROM TAVRO.T;"_s << true;
        QTest::newRow("comment after") << u"SELECT N FROM TAVRO.T; -- fim\n/* x */"_s << true;
        QTest::newRow("delete after") << u"SELECT N FROM TAVRO.T; DELETE FROM TAVRO.T"_s << false;
        QTest::newRow("broken after") << u"SELECT N FROM TAVRO.T; DELET"_s << false;
    }

    // A second statement after the first makes prepare or step throw DatabaseError. A trailing
    // semicolon or comments are accepted. T keeping its two rows shows the delete never ran.
    void engineRefusesSecondStatement()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        bool prepared = true;
        try {
            auto statement = m_connection->prepare(sql);
            while (statement->step()) {
            }
        } catch (const DatabaseError &) {
            prepared = false;
        }
        QCOMPARE(prepared, accepted);
        QCOMPARE(rows(), 2);
    }

    void statementSaysWhetherItReads()
    {
        QVERIFY(m_connection->prepare(u"SELECT N FROM TAVRO.T"_s)->isReadOnly());
        QVERIFY(!m_connection->prepare(u"DELETE FROM TAVRO.T"_s)->isReadOnly());
        // A function that writes shows once it has run.
        auto call = m_connection->prepare(u"SELECT TAVRO__PKG_T__GRAVA()"_s);
        QVERIFY(call->isReadOnly());
        call->step();
        QVERIFY(!call->isReadOnly());
    }

    void runsOnlyReadingQueries_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("select") << u"SELECT N FROM TAVRO.T WHERE N >= :MINIMO"_s << true;
        // The comment marker hides the closing parenthesis, so the filter text turns into a second
        // statement; it must be refused as a whole.
        QTest::newRow("two statements")
            << u"SELECT N FROM TAVRO.T WHERE (1=1) ; DELETE FROM TAVRO.T --) and 1 = 0"_s << false;
        QTest::newRow("delete") << u"DELETE FROM TAVRO.T WHERE N >= :MINIMO"_s << false;
        QTest::newRow("update") << u"UPDATE TAVRO.T SET N = 0"_s << false;
        QTest::newRow("block") << u"BEGIN DELETE FROM TAVRO.T; END;"_s << false;
        QTest::newRow("commit") << u"COMMIT"_s << false;
        QTest::newRow("writing function")
            << u"SELECT N FROM TAVRO.T WHERE TAVRO.PKG_T.GRAVA() = 0"_s << false;
        // Each row it writes would be read in turn: refused at the first write, it ends.
        QTest::newRow("function writing into the table read")
            << u"SELECT N FROM TAVRO.T WHERE TAVRO.PKG_T.GRAVA_T() = 0"_s << false;
        // Refused as it is prepared: it would change the session without writing a row.
        QTest::newRow("routine changing the session")
            << u"SELECT N FROM TAVRO.T WHERE TAVRO.PKG_T.MUDA_EMPRESA(99) IS NULL"_s << false;
        // Refused even when no row would call it, so the refusal comes from the routine's mark and
        // not from a call.
        QTest::newRow("... where no row calls it")
            << u"SELECT N FROM TAVRO.T WHERE 1 = 0 AND TAVRO.PKG_T.MUDA_EMPRESA(99) IS NULL"_s
            << false;
        QTest::newRow("... in the select list, by its engine name, in lower case")
            << u"SELECT tavro__pkg_t__muda_empresa(99) FROM TAVRO.T"_s << false;
        QTest::newRow("sequence") << u"SELECT ORA_NEXTVAL('SQ_T') FROM TAVRO.T"_s << false;
        // Built-in functions and a PureRead routine are accepted; LE returns 1 for company 1, so
        // the filter holds.
        QTest::newRow("pure routine and the engine's functions")
            << u"SELECT COUNT(*), MAX(NVL(N, 0)) FROM TAVRO.T WHERE TAVRO.PKG_T.LE() = 1"
               " AND ABS(N) > 0 AND UPPER('a') = 'A'"_s
            << true;
    }

    void runsOnlyReadingQueries()
    {
        QFETCH(QString, sql);
        QFETCH(bool, accepted);
        // Passed to every case; only the select and delete cases name :MINIMO.
        db::Param minimo;
        minimo.name = u"MINIMO"_s;
        minimo.setAsInteger(1);
        bool ran = true;
        try {
            db::runReadOnlyQuery(*m_connection, sql, {minimo});
        } catch (const DatabaseError &) {
            ran = false;
        }
        // Whatever the outcome, T keeps its rows, W stays empty, the company stays 1 and no
        // transaction is left open.
        QCOMPARE(ran, accepted);
        QCOMPARE(rows(), 2);
        QCOMPARE(rows(u"TAVRO.W"_s), 0);
        QCOMPARE(g_sessionCompany, 1);
        QVERIFY(!m_connection->inTransaction());
        // Outside such a run every routine may be called again.
        auto call = m_connection->prepare(u"SELECT TAVRO__PKG_T__MUDA_EMPRESA(1)"_s);
        call->step();
    }

    // The refusal names the routine as it was registered.
    void refusalNamesTheRoutine()
    {
        try {
            db::runReadOnlyQuery(*m_connection,
                                 u"SELECT N FROM TAVRO.T WHERE TAVRO.PKG_T.MUDA_EMPRESA(2) = 0"_s,
                                 {});
            QFAIL("accepted");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(),
                     u"A rotina TAVRO.PKG_T.MUDA_EMPRESA não pode ser chamada "
                     "por uma consulta que apenas lê os dados."_s);
        }
    }

    // The check reads the first row only: the rows after it cannot change the session, and
    // a large result would otherwise be read to its end.
    void readsOnlyTheFirstRow()
    {
        // The two inserts double T twice, from 2 rows to 8, so reading every row would call LE
        // more than once.
        m_connection->executeScript(u"INSERT INTO TAVRO.T SELECT N + 2 FROM TAVRO.T;"
                                    "INSERT INTO TAVRO.T SELECT N + 4 FROM TAVRO.T"_s);
        db::runReadOnlyQuery(*m_connection,
                             u"SELECT N FROM TAVRO.T WHERE TAVRO.PKG_T.LE() = 1"_s,
                             {});
        // LE returns 1 on the first row scanned, which matches, and the run stops there.
        QCOMPARE(g_calls, 1);
    }

    void leavesCallersTransactionOpen()
    {
        // The caller's own transaction, with a row inserted before the check.
        m_connection->begin();
        m_connection->executeScript(u"INSERT INTO TAVRO.T VALUES (3)"_s);
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db::runReadOnlyQuery(*m_connection,
                                                      u"SELECT TAVRO.PKG_T.GRAVA() FROM TAVRO.T"_s,
                                                      {}));
        QVERIFY(m_connection->inTransaction());
        // The refused call leaves the caller's inserted row and the transaction in place, and W
        // empty.
        QCOMPARE(rows(), 3); // the caller's own row stays, the function's went
        QCOMPARE(rows(u"TAVRO.W"_s), 0);
        m_connection->rollback();
        // Rolling back the caller's transaction takes T back to its two rows.
        QCOMPARE(rows(), 2);
    }
};

QTEST_GUILESS_MAIN(TestReadOnlyQuery)
#include "tst_readonlyquery.moc"

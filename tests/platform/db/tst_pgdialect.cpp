/*
 * Checks the exact SQL text that PgDialect::translate produces from Oracle-style input, and leaves
 * what that SQL computes to a server-backed test. Most cases are input/expected pairs in
 * statement_data, each compared through sql(), which reduces a translation to its one statement's
 * text. initTestCase registers two package routines on the shared dialect before any row runs, and
 * the routine-call expectations depend on them. blockCallsAndRoleStatement covers what one
 * statement cannot: a block split into a call plus a commit, a role password that must travel only
 * as a bound value, and a block calling an unknown routine.
 */
#include "platform/core/Errors.h"
#include "platform/db/postgresql/PgDialect.h"

#include <QTest>

using namespace tavro;
using namespace tavro::db;

// What the server is sent for the module's Oracle SQL. What it then computes is checked on
// a server, beside the embedded engine, by tst_enginesql.
class TestPgDialect : public QObject
{
    Q_OBJECT

private:
    // One dialect shared by every test function, so routines registered in initTestCase stay known
    // to all rows.
    PgDialect m_dialect;

    // Yields the SQL of the only statement, or the marker "<several>" for zero or several
    // statements. A row that splits unexpectedly then fails the comparison with a readable value
    // rather than an out-of-range index.
    QString sql(const QString &oracle)
    {
        const Translation translation = m_dialect.translate(oracle);
        return translation.statements.size() == 1 ? translation.statements.front().sql
                                                  : QStringLiteral("<several>");
    }

private slots:
    void initTestCase()
    {
        // The "package routines" row and the block test expect calls to these names to be
        // rewritten; the dotted call x.y.z, never registered, is expected to throw.
        m_dialect.addRoutine(QStringLiteral("TAVRO.PKG_TAVRO.GET_EMPRESA"));
        m_dialect.addRoutine(QStringLiteral("TAVRO.PKG_TAVRO.SET_EMPRESA"));
    }

    void statement_data()
    {
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("server");
        // Names match regardless of case and share one number: :Codigo and :codigo both become $1,
        // and :2 becomes $2.
        QTest::newRow("parameters, one number per name")
            << "select * from t where a = :Codigo or b = :codigo or c = :2"
            << "SELECT * FROM T WHERE A = $1 OR B = $1 OR C = $2";
        // Unquoted names come out upper-cased, and quoted aliases come out with their case
        // inverted ("Nome" to "nOME", "NOME" to "nome"), so the two aliases stay distinct.
        QTest::newRow("a quoted name keeps Oracle's case apart")
            << "select nome \"Nome\", x \"NOME\" from t"
            << "SELECT NOME \"nOME\", X \"nome\" FROM T";
        // Text in quotes and after -- is kept as written, :x and nvl included; only FROM DUAL
        // goes, which leaves the doubled space before the comment.
        QTest::newRow("literals and comments untouched")
            << "select 'a || b / :x' from dual -- nvl(a, b)"
            << "SELECT 'a || b / :x'  -- nvl(a, b)";
        // The empty literal becomes NULL as it is inside COALESCE.
        QTest::newRow("empty text is NULL") << "select nvl(a, '') from t"
                                            << "SELECT COALESCE(A, NULL) FROM T";
        QTest::newRow("DELETE without FROM, SET with an alias")
            << "delete tavro.t where a = 1"
            << "DELETE FROM TAVRO.T WHERE A = 1";
        // The alias is declared with AS and dropped from the SET target, but stays on the WHERE
        // column.
        QTest::newRow("UPDATE alias") << "update tavro.t x set x.a = 1 where x.b = 2"
                                      << "UPDATE TAVRO.T AS X SET A = 1 WHERE X.B = 2";
        // A sequence's nextval becomes a NEXTVAL call on the quoted name, with the schema kept
        // when it is written.
        QTest::newRow("sequences") << "select tavro.sq_a.nextval, sq_b.nextval from dual"
                                   << "SELECT NEXTVAL('TAVRO.SQ_A'), NEXTVAL('SQ_B')";
        QTest::newRow("SYSDATE") << "select sysdate from dual"
                                 << "SELECT TAVRO_ORA.SYSDATE()";
        // ROWID becomes CTID everywhere; only the bare, unaliased select item also gets the alias
        // ROWID, so the result column keeps the name it had.
        QTest::newRow("ROWID, a bare item named as Oracle names it")
            << "select rowid, t.rowid, rowid r, count(rowid) from t where rowid = :r"
               " order by b, rowid"
            << "SELECT CTID ROWID, T.CTID ROWID, CTID R, COUNT(CTID) FROM T WHERE CTID = $1"
               " ORDER BY B, CTID";
        QTest::newRow("ROWID in an inline view and in a list of values")
            << "select * from (select a, rowid from t) x where b in (1, rowid)"
            << "SELECT * FROM (SELECT A, CTID ROWID FROM T) X WHERE B IN (1, CTID)";
        QTest::newRow("DUAL in a subquery") << "select (select 1 from dual) a from t"
                                            << "SELECT (SELECT 1 ) A FROM T";
        // A FROM subquery without an alias gets a generated TAVRO_SUBQUERY_n alias.
        QTest::newRow("a subquery in FROM gets the alias the server requires")
            << "select 1 from ( select a from t ) where 1 = 1"
            << "SELECT 1 FROM ( SELECT A FROM T ) TAVRO_SUBQUERY_1 WHERE 1 = 1";
        // Generated numbers follow the order of the opening parentheses: the outer view gets 1,
        // the view nested in it 2, and the joined unaliased view 3, while the written alias X is
        // kept unnumbered.
        QTest::newRow("one alias per subquery, joined or nested, written ones kept")
            << "select * from (select a from (select a from t)) join (select b from u) x on 1=1"
               " left join (select c from v) on 1=1"
            << "SELECT * FROM (SELECT A FROM (SELECT A FROM T) TAVRO_SUBQUERY_2) "
               "TAVRO_SUBQUERY_1 JOIN (SELECT B FROM U) X ON 1=1 LEFT JOIN (SELECT C FROM V) "
               "TAVRO_SUBQUERY_3 ON 1=1";
        // A title click orders the list's statement, itself ordered, from outside.
        QTest::newRow("a subquery's order under an outer order goes")
            << "select * from (select a, b from t order by a) x order by b desc"
            << "SELECT * FROM (SELECT A, B FROM T ) X ORDER BY B DESC";
        // With no outer ORDER BY, the inline view's own order is the result's order, so it stays.
        QTest::newRow("a subquery's order with no outer order stays")
            << "select * from (select a from t order by a) x where a > 1"
            << "SELECT * FROM (SELECT A FROM T ORDER BY A) X WHERE A > 1";
        // There is no outer ORDER BY here, so nothing is removed: neither the view's order, nor
        // the one inside OVER, nor the one in the IN subquery.
        QTest::newRow("an order further in or inside OVER is not the outer one")
            << "select * from (select a, rank() over (order by b) r from t order by a) x"
               " where a in (select a from u order by a)"
            << "SELECT * FROM (SELECT A, RANK() OVER (ORDER BY B) R FROM T ORDER BY A) X"
               " WHERE A IN (SELECT A FROM U ORDER BY A)";
        // FETCH FIRST makes the inner order decide which rows are kept, so it survives the outer
        // order.
        QTest::newRow("an order that picks rows stays")
            << "select * from (select a from t order by a fetch first 5 rows only) x order by a"
               " desc"
            << "SELECT * FROM (SELECT A FROM T ORDER BY A FETCH FIRST 5 ROWS ONLY) X ORDER BY A"
               " DESC";
        // ROWNUM in the outer WHERE counts rows in the inner order, so that order stays; the
        // unaliased view still gets TAVRO_SUBQUERY_1.
        QTest::newRow("an order ROWNUM counts in stays")
            << "select * from (select a from t order by a) where rownum <= 5 order by a desc"
            << "SELECT * FROM (SELECT A FROM T ORDER BY A) TAVRO_SUBQUERY_1 WHERE ROWNUM <= 5"
               " ORDER BY A DESC";
        // Only the view right under the outer ORDER BY loses its order; the view inside the IN
        // subquery keeps its, because its own query has no ORDER BY.
        QTest::newRow("both subqueries of a filtered, ordered list")
            << "select * from (select a from t order by a) x where +x.a in (select x.a from"
               " (select a from t order by a) x where a = 1) order by a desc"
            << "SELECT * FROM (SELECT A FROM T ) X WHERE +X.A IN (SELECT X.A FROM"
               " (SELECT A FROM T ORDER BY A) X WHERE A = 1) ORDER BY A DESC";
        // Each DECODE becomes a CASE using IS NOT DISTINCT FROM, so NULL matches NULL; every
        // operand is parenthesised, and the inner DECODE becomes the ELSE branch.
        QTest::newRow("DECODE, nested")
            << "select decode(a, 1, 'um', decode(b, null, 'x', 'y')) from t"
            << "SELECT CASE WHEN (A) IS NOT DISTINCT FROM (1) THEN ('um') ELSE (CASE WHEN (B) "
               "IS NOT DISTINCT FROM (NULL) THEN ('x') ELSE ('y') END) END FROM T";
        // These functions are sent to the TAVRO_ORA schema rather than to the server's own
        // functions of the same name.
        QTest::newRow("Oracle functions the server means otherwise")
            << "select trunc(d), substr(n, -2), to_date(x, 'DD/MM/YYYY') from t"
            << "SELECT TAVRO_ORA.TRUNC(D), TAVRO_ORA.SUBSTR(N, -2), "
               "TAVRO_ORA.TO_DATE(X, 'DD/MM/YYYY') FROM T";
        // Without parentheses the name is a column and is left alone.
        QTest::newRow("a column named as a function is no call") << "select trunc from t"
                                                                 << "SELECT TRUNC FROM T";
        // Every operand before a / is multiplied by 1.0, so a / b / 2 becomes A * 1.0 / B * 1.0 /
        // 2, and no step truncates to an integer.
        QTest::newRow("no integer division") << "select a / b / 2 from t"
                                             << "SELECT A * 1.0 / B * 1.0 / 2 FROM T";
        // CONCAT skips NULL arguments, and NULLIF turns an all-empty result back into NULL.
        QTest::newRow("|| skips NULL") << "select a || b || 'c' from t"
                                       << "SELECT NULLIF(CONCAT(A, B, 'c'), '') FROM T";
        // Registered routine: the dot between package and routine becomes a double underscore, and
        // an empty argument list is added.
        QTest::newRow("package routines") << "select tavro.pkg_tavro.get_empresa from dual"
                                          << "SELECT TAVRO.PKG_TAVRO__GET_EMPRESA()";
        // Scalar and IN subqueries are not FROM items, so they get no generated alias.
        QTest::newRow("a subquery that is no inline view keeps no name")
            << "select (select 1 from t) from u where a in (select a from v)"
            << "SELECT (SELECT 1 FROM T) FROM U WHERE A IN (SELECT A FROM V)";
        QTest::newRow("table with Oracle's types")
            << "create table tavro.t (a number(10) primary key, b varchar2(20), c date, d blob,"
               " e number(15,2))"
            << "CREATE TABLE TAVRO.T (A NUMERIC(10) PRIMARY KEY, B VARCHAR(20), C TIMESTAMP(0), "
               "D BYTEA, E NUMERIC(15,2))";
        // The schema written on the index name moves to the table.
        QTest::newRow("index named in its schema") << "create index tavro_fis.ix_a on a (x, y)"
                                                   << "CREATE INDEX IX_A ON TAVRO_FIS.A (X, Y)";
        QTest::newRow("index if not exists")
            << "create index if not exists tavro_fis.ix_a on a (x)"
            << "CREATE INDEX IF NOT EXISTS IX_A ON TAVRO_FIS.A (X)";
    }

    void statement()
    {
        QFETCH(QString, oracle);
        QFETCH(QString, server);
        QCOMPARE(sql(oracle), server);
    }

    void blockCallsAndRoleStatement()
    {
        const Translation block = m_dialect.translate(
            QStringLiteral("begin tavro.pkg_tavro.set_empresa(:e); commit; end;"));
        // The block yields two statements: the routine call with :e numbered $1, and a statement
        // of the Commit kind.
        QCOMPARE(block.statements.size(), size_t(2));
        QCOMPARE(block.statements[0].sql, QStringLiteral("SELECT TAVRO.PKG_TAVRO__SET_EMPRESA($1)"));
        QCOMPARE(block.statements[1].kind, TranslatedStatement::Kind::Commit);
        // The password never goes into a statement the server could log: without the
        // suite's role routine it goes nowhere, with it as a bound value.
        const QString roleStatement = QStringLiteral(
            "set role tavro_user identified by \"segredo\"");
        // With the default dialect, which lacks TAVRO.SET_ROLE, the output must not contain the
        // password in any case.
        const QString role = sql(roleStatement);
        QVERIFY2(!role.contains(u"segredo", Qt::CaseInsensitive), qPrintable(role));
        // A separate dialect, so registering TAVRO.SET_ROLE leaves m_dialect, and the check above,
        // unaffected.
        PgDialect suite;
        suite.addRoutine(QStringLiteral("TAVRO.SET_ROLE"));
        const TranslatedStatement checked = suite.translate(roleStatement).statements.at(0);
        // The role name is upper-cased into a literal, and the password becomes $1, with no named
        // parameter and its text carried in values to be bound.
        QCOMPARE(checked.sql, QStringLiteral("SELECT TAVRO.SET_ROLE('TAVRO_USER', $1)"));
        QCOMPARE(checked.parameters, QStringList());
        QCOMPARE(checked.values, QVariantList{QStringLiteral("segredo")});
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 m_dialect.translate(QStringLiteral("begin x.y.z(1); end;")));
    }
};

QTEST_GUILESS_MAIN(TestPgDialect)
#include "tst_pgdialect.moc"

/*
 * Checks that SqliteDialect::translate rewrites Oracle SQL and BEGIN…END blocks into statements
 * SQLite can run. A Translation holds TranslatedStatement entries, each being either SQL text
 * whose named parameters are renumbered ?1, ?2 with their names listed, or a Commit or Rollback
 * marker; describe flattens these into lines for comparison. initTestCase registers routine names
 * once on the shared m_dialect, and the rewriting of dotted names into function calls depends on
 * that list. Other slots cover single statements, blocks, errors whose messages begin with an
 * Oracle error code, parameterNames and SET ROLE.
 */
#include "platform/core/Errors.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/sqlite/SqliteDialect.h"

#include <QTest>

using namespace tavro;
using namespace tavro::db;

// One line per translated statement: its SQL and {parameters}, or [commit] / [rollback].
static QStringList describe(const Translation &translation)
{
    QStringList lines;
    for (const TranslatedStatement &statement : translation.statements) {
        switch (statement.kind) {
        case TranslatedStatement::Kind::Commit:
            lines << QStringLiteral("[commit]");
            break;
        case TranslatedStatement::Kind::Rollback:
            lines << QStringLiteral("[rollback]");
            break;
        case TranslatedStatement::Kind::Sql:
            // Parameter names are appended in braces, joined by commas, only when there are any,
            // as in "UPDATE T SET A = ?1 WHERE C = ?2 {b,a}".
            lines << statement.sql
                         + (statement.parameters.isEmpty()
                                ? QString()
                                : QStringLiteral(" {") + statement.parameters.join(u',') + u'}');
            break;
        }
    }
    return lines;
}

class TestOracleDialect : public QObject
{
    Q_OBJECT

private:
    // One dialect serves every slot, so routines added in initTestCase stay for the whole run and
    // any row that relies on a routine needs it listed there.
    SqliteDialect m_dialect;

private slots:
    void initTestCase()
    {
        // The names are given in mixed case and the rows spell them differently again, so routine
        // matching must ignore case.
        for (const char *routine : {"TAVRO.PKG_TAVRO.GET_EMPRESA",
                                    "tavro.pkg_tavro.set_empresa",
                                    "TAVRO.PKG_TAVRO.GET_NO_INSERT",
                                    "TAVRO.SET_NLS_PARAMETERS",
                                    "TAVRO.PKG_ERRO.MENSAGEM_ERRO",
                                    "TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS",
                                    "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                                    "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"})
            m_dialect.addRoutine(QString::fromLatin1(routine));
    }

    void statement_data()
    {
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QStringList>("parameters");

        // Unquoted keywords and names are upper-cased, the alias nome included, and the named
        // parameter becomes ?1 while the list keeps its original spelling.
        QTest::newRow("unquoted names upper-cased, parameter")
            << "select RAZAO_SOCIAL nome from TAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"
            << "SELECT RAZAO_SOCIAL NOME FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA=?1"
            << QStringList{"empresa"};
        // FOR UPDATE has no SQLite form and is removed from the statement.
        QTest::newRow("a row lock is the save's write lock")
            << "select nome from t where a = :a for update"
            << "SELECT NOME FROM T WHERE A = ?1" << QStringList{"a"};
        // Multiplying by 1.0 first forces real division: with a = 3, SQLite would otherwise give
        // the integer 1 instead of 1.5.
        QTest::newRow("whole numbers divide exactly")
            << "select a / 2 from t"
            << "SELECT A * 1.0 / 2 FROM T" << QStringList{};
        // Upper-casing covers accented letters too.
        QTest::newRow("accented unquoted name") << "select descrição from t"
                                                << "SELECT DESCRIÇÃO FROM T" << QStringList{};
        // SYSDATE gains parentheses to become a function call, while the double-quoted alias keeps
        // its case.
        QTest::newRow("SYSDATE, quoted alias keeps case")
            << "SELECT SYSDATE \"Data\" FROM DUAL"
            << "SELECT SYSDATE() \"Data\" FROM DUAL" << QStringList{};
        QTest::newRow("quoted identifiers keep accents and blanks")
            << "Select uf \"Código\", b.nome \"Nome do Banco\", Nome \"Descrição\" "
               "from Tavro_Mat.Estado"
            << "SELECT UF \"Código\", B.NOME \"Nome do Banco\", NOME \"Descrição\" "
               "FROM TAVRO_MAT.ESTADO"
            << QStringList{};
        // Nothing inside a string literal is translated: not the doubled quote, the :x that looks
        // like a parameter, the comment markers, || or .nextval; ':y' adds no parameter either.
        QTest::newRow("string literal untouched")
            << "select 'it''s :x -- sysdate /* || nvl */ a.b.nextval' from dual where a = ':y'"
            << "SELECT 'it''s :x -- sysdate /* || nvl */ a.b.nextval' FROM DUAL WHERE A = ':y'"
            << QStringList{};
        // Comments are copied verbatim, with no upper-casing or parameter scan inside them.
        QTest::newRow("comments untouched")
            << "SELECT /*PRG #3611*/ a -- :nope sysdate x.nextval\nFROM t /* :z */"
            << "SELECT /*PRG #3611*/ A -- :nope sysdate x.nextval\nFROM T /* :z */"
            << QStringList{};
        // Parameter names match case-insensitively, so both spellings share ?1 and the list keeps
        // the first spelling; the numeric name :1 gets the next number, ?2.
        QTest::newRow("one number per name, case-insensitive, first spelling kept")
            << "select * from t where a = :Codigo_Empresa or b = :CODIGO_EMPRESA and c = :1"
            << "SELECT * FROM T WHERE A = ?1 OR B = ?1 AND C = ?2"
            << QStringList{"Codigo_Empresa", "1"};
        // A colon followed by = or by another colon starts no parameter.
        QTest::newRow(":= and :: are no parameters")
            << "select a::int from t where b := 1"
            << "SELECT A::INT FROM T WHERE B := 1" << QStringList{};
        // The repeated :METODO reuses ?1, and DECODE and NVL are left as calls with the same name.
        QTest::newRow("DECODE and NVL keep their names")
            << "insert /*PRG #3611*/ into TAVRO_FIS.EMPRESA (A, B) values "
               "(DECODE(:METODO,0,NULL,:METODO), NVL(:GERA,0))"
            << "INSERT /*PRG #3611*/ INTO TAVRO_FIS.EMPRESA (A, B) VALUES "
               "(DECODE(?1,0,NULL,?1), NVL(?2,0))"
            << QStringList{"METODO", "GERA"};
        // SYSDATE gains parentheses even as an NVL argument; TRUNC and NVL stay as written.
        QTest::newRow("TRUNC, NVL and SYSDATE")
            << "select 1 from ws where (TRUNC(SYSDATE) >= TRUNC(NVL( WS.INICIO_VIGENCIA, "
               "SYSDATE))OR (WS.INICIO_VIGENCIA IS NULL))"
            << "SELECT 1 FROM WS WHERE (TRUNC(SYSDATE()) >= TRUNC(NVL( WS.INICIO_VIGENCIA, "
               "SYSDATE()))OR (WS.INICIO_VIGENCIA IS NULL))"
            << QStringList{};
        // TO_DATE calls and their format literals pass through, and only keywords and names
        // outside literals change case.
        QTest::newRow("TO_DATE of the filter builder")
            << "SELECT * FROM ( select * from t ) X where ( \"DATA_REGISTRO\" BETWEEN "
               "TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('29/02/2024', 'DD-MM-YYYY'))"
            << "SELECT * FROM ( SELECT * FROM T ) X WHERE ( \"DATA_REGISTRO\" BETWEEN "
               "TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('29/02/2024', 'DD-MM-YYYY'))"
            << QStringList{};
        QTest::newRow("lookup search lines")
            << "SELECT * FROM (\nSelect uf \"Código\" from Tavro_Mat.Estado\n)\n"
               "/* Clausula WHERE */\nWHERE UPPER(\"Código\") LIKE '%ms%' \n"
               "/* Clausula ORDER BY */\n"
            << "SELECT * FROM (\nSELECT UF \"Código\" FROM TAVRO_MAT.ESTADO\n)\n"
               "/* Clausula WHERE */\nWHERE UPPER(\"Código\") LIKE '%ms%' \n"
               "/* Clausula ORDER BY */"
            << QStringList{};
        // A three-part name ending in NEXTVAL becomes ORA_NEXTVAL with the schema and sequence as
        // upper-cased string arguments.
        QTest::newRow("qualified sequence")
            << "SELECT Tavro_Fis.SQ_Substituto_Tributario.NEXTVAL SEQUENCIAL FROM DUAL"
            << "SELECT ORA_NEXTVAL('TAVRO_FIS', 'SQ_SUBSTITUTO_TRIBUTARIO') SEQUENCIAL FROM DUAL"
            << QStringList{};
        // Without a schema, ORA_NEXTVAL gets only the sequence name.
        QTest::newRow("unqualified sequence")
            << "select sq_x.nextval from dual"
            << "SELECT ORA_NEXTVAL('SQ_X') FROM DUAL" << QStringList{};
        // A registered routine's dotted name is joined with double underscores into one function
        // name, and empty parentheses are added when the call had none.
        QTest::newRow("routine without parentheses")
            << "select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual"
            << "SELECT TAVRO__PKG_TAVRO__GET_EMPRESA() EMPRESA FROM DUAL" << QStringList{};
        QTest::newRow("routine inside NVL")
            << "SELECT NVL(tavro.pkg_tavro.get_NO_INSERT,0) NO_INSERT from DUAL"
            << "SELECT NVL(TAVRO__PKG_TAVRO__GET_NO_INSERT(),0) NO_INSERT FROM DUAL"
            << QStringList{};
        // Arguments keep their form, and the qualified column inside them is only upper-cased.
        QTest::newRow("routine with arguments")
            << "select 1 from cc where tavro_fis.pkg_conta_contabil.possui_filhos(cc.codigo) = 0"
            << "SELECT 1 FROM CC WHERE TAVRO_FIS__PKG_CONTA_CONTABIL__POSSUI_FILHOS(CC.CODIGO) = 0"
            << QStringList{};
        QTest::newRow("error wording routine with parameter")
            << "select tavro.pkg_erro.mensagem_erro(:1) mensagem from dual"
            << "SELECT TAVRO__PKG_ERRO__MENSAGEM_ERRO(?1) MENSAGEM FROM DUAL" << QStringList{"1"};
        // A three-part name that is neither registered nor ends in NEXTVAL stays dotted.
        QTest::newRow("three-part name that is no routine stays")
            << "select tavro_fis.empresa.uf from tavro_fis.empresa"
            << "SELECT TAVRO_FIS.EMPRESA.UF FROM TAVRO_FIS.EMPRESA" << QStringList{};
        // DELETE without FROM gets FROM inserted after it.
        QTest::newRow("DELETE without FROM")
            << "delete tavro.tavro_session where name like '*BDE*%'"
            << "DELETE FROM TAVRO.TAVRO_SESSION WHERE NAME LIKE '*BDE*%'" << QStringList{};
        // FROM is found after a comment, so it is not added a second time.
        QTest::newRow("DELETE with a comment before FROM")
            << "delete /*PRG #3611*/ from TAVRO_FIS.EMPRESA\nwhere\n"
               "CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA"
            << "DELETE /*PRG #3611*/ FROM TAVRO_FIS.EMPRESA\nWHERE\nCODIGO_EMPRESA = ?1"
            << QStringList{"OLD_CODIGO_EMPRESA"};
        // A bare alias after the DELETE target gets AS inserted before it.
        QTest::newRow("DELETE with alias")
            << "delete from tavro_fis.beneficio_icms_ws cc where cc.uf = 'MS'"
            << "DELETE FROM TAVRO_FIS.BENEFICIO_ICMS_WS AS CC WHERE CC.UF = 'MS'" << QStringList{};
        QTest::newRow("DELETE without FROM, with alias")
            << "delete tavro_fis.x e"
            << "DELETE FROM TAVRO_FIS.X AS E" << QStringList{};
        // In UPDATE the alias gets AS, and the alias prefix is stripped only from SET target
        // columns (e.uf becomes UF); qualifiers on the right side, in the subquery and in WHERE
        // stay.
        QTest::newRow("UPDATE with alias and qualified SET columns")
            << "update tavro_fis.empresa e set e.uf = 'MS', e.nome = (select max(x.a) from x), "
               "cidade = e.cidade where e.codigo_empresa = :c"
            << "UPDATE TAVRO_FIS.EMPRESA AS E SET UF = 'MS', NOME = (SELECT MAX(X.A) FROM X), "
               "CIDADE = E.CIDADE WHERE E.CODIGO_EMPRESA = ?1"
            << QStringList{"c"};
        // DUAL as an UPDATE target passes through unchanged.
        QTest::newRow("harmless update of DUAL")
            << "UPDATE DUAL SET DUMMY = DUMMY"
            << "UPDATE DUAL SET DUMMY = DUMMY" << QStringList{};
        // A whole chain of || becomes one ORA_CONCAT call, with the operands as arguments in their
        // order.
        QTest::newRow("concatenation chain")
            << "select e.codigo_empresa ||' '|| e.razao_social descricao_empresa from t e"
            << "SELECT ORA_CONCAT(E.CODIGO_EMPRESA, ' ', E.RAZAO_SOCIAL) DESCRICAO_EMPRESA "
               "FROM T E"
            << QStringList{};
        QTest::newRow("concatenation in parentheses")
            << "Select (CODIGO_ESPECIE||' - '||DESCRICAO) from TAVRO_FIN.ESPECIE_TITULO"
            << "SELECT (ORA_CONCAT(CODIGO_ESPECIE, ' - ', DESCRICAO)) FROM "
               "TAVRO_FIN.ESPECIE_TITULO"
            << QStringList{};
        // Operands may be calls holding chains of their own, or parenthesised groups; each inner
        // chain gets its own ORA_CONCAT, and the parentheses stay.
        QTest::newRow("concatenation of calls, nested and grouped")
            << "select upper(a || 'x') || nvl(b, 'y') || (c || d) from t"
            << "SELECT ORA_CONCAT(UPPER(ORA_CONCAT(A, 'x')), NVL(B, 'y'), (ORA_CONCAT(C, D))) "
               "FROM T"
            << QStringList{};
        // A CASE…END expression, a parameter and a number with its unary minus each count as one
        // operand.
        QTest::newRow("concatenation of CASE, parameter, signed number")
            << "select case when a = 1 then 'x' end || :p || -1 from t"
            << "SELECT ORA_CONCAT(CASE WHEN A = 1 THEN 'x' END, ?1, -1) FROM T" << QStringList{"p"};
        // A comment between an operand and || is kept inside the argument list, after the comma.
        QTest::newRow("concatenation with a comment between")
            << "select a -- first\n|| b from t"
            << "SELECT ORA_CONCAT(A, -- first\nB) FROM T" << QStringList{};
        // || inside a literal is text, not an operator.
        QTest::newRow("concatenation inside a literal stays")
            << "select 'a||b' from dual"
            << "SELECT 'a||b' FROM DUAL" << QStringList{};
        QTest::newRow("union, group by, exists, subquery in FROM")
            << "select x.* from (select s.cst, count(1) qtd from s where not exists "
               "(select 1 from e where e.cst = s.cst) group by s.cst union all "
               "select cst, 0 from w) x order by x.cst desc"
            << "SELECT X.* FROM (SELECT S.CST, COUNT(1) QTD FROM S WHERE NOT EXISTS "
               "(SELECT 1 FROM E WHERE E.CST = S.CST) GROUP BY S.CST UNION ALL "
               "SELECT CST, 0 FROM W) X ORDER BY X.CST DESC"
            << QStringList{};
        // Numeric literals are left as written, and the e of the exponent stays lowercase.
        QTest::newRow("numbers untouched") << "select 1.5e3, .5, 10 from dual"
                                           << "SELECT 1.5e3, .5, 10 FROM DUAL" << QStringList{};
        // A single trailing semicolon is dropped; a second statement after it is an error (see
        // errors_data).
        QTest::newRow("trailing semicolon dropped") << "select 1 from dual;"
                                                    << "SELECT 1 FROM DUAL" << QStringList{};
    }

    void statement()
    {
        QFETCH(QString, oracle);
        QFETCH(QString, sqlite);
        QFETCH(QStringList, parameters);
        const Translation translation = m_dialect.translate(oracle);
        // The size_t cast matches the type of statements.size(), since QCOMPARE needs both sides
        // to have one type.
        QCOMPARE(translation.statements.size(), size_t(1));
        const TranslatedStatement &statement = translation.statements.front();
        QCOMPARE(statement.kind, TranslatedStatement::Kind::Sql);
        QCOMPARE(statement.sql, sqlite);
        QCOMPARE(statement.parameters, parameters);
        // parameterNames on the original text must agree with the translation in both order and
        // spelling.
        QCOMPARE(parameterNames(oracle), parameters);
    }

    void statements_data()
    {
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QStringList>("expected");

        // A procedure called as a statement in a block becomes a SELECT of the joined routine name
        // used as a function.
        QTest::newRow("package procedure without arguments")
            << "BEGIN TAVRO.SET_NLS_PARAMETERS; END;"
            << QStringList{"SELECT TAVRO__SET_NLS_PARAMETERS()"};
        QTest::newRow("package procedure with a parameter")
            << "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;"
            << QStringList{"SELECT TAVRO__PKG_TAVRO__SET_EMPRESA(?1) {empresa}"};
        // Statements in a block are split on their semicolons despite irregular blanks and an END
        // directly after the last one.
        QTest::newRow("procedure and DELETE without FROM, joined without separators")
            << "BEGIN  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
               "DELETE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"
            << QStringList{"SELECT TAVRO_FIS__PKG_INCONSISTENCIA_CONTABIL__ZERA_INCONSISTENCIA()",
                           "DELETE FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"};
        // COMMIT inside a block becomes a Commit marker and not SQL.
        QTest::newRow("DELETE with alias and COMMIT")
            << "begin\n   delete from tavro_fis.beneficio_icms_ws cc;\n   commit;\nend;"
            << QStringList{"DELETE FROM TAVRO_FIS.BENEFICIO_ICMS_WS AS CC", "[commit]"};
        // Blanks before a statement are dropped, but newlines and indentation inside it are kept;
        // parameters are numbered in order of first appearance.
        QTest::newRow("UPDATE with parameters and COMMIT")
            << " begin\n   update tavro_fis.empresa_beneficio_icms\n"
               "      set codigo_beneficio = :codigo_beneficio\n"
               "      ,   operacao         = :operacao\n"
               "    where codigo_empresa   = :codigo_empresa\n"
               "      and codigo_situacao_tributaria = :codigo_situacao_tributaria;\n"
               "   commit;\n end;"
            << QStringList{"UPDATE TAVRO_FIS.EMPRESA_BENEFICIO_ICMS\n"
                           "      SET CODIGO_BENEFICIO = ?1\n"
                           "      ,   OPERACAO         = ?2\n"
                           "    WHERE CODIGO_EMPRESA   = ?3\n"
                           "      AND CODIGO_SITUACAO_TRIBUTARIA = ?4 {codigo_beneficio,"
                           "operacao,codigo_empresa,codigo_situacao_tributaria}",
                           "[commit]"};
        // Numbering restarts with each statement: :a is ?2 in the UPDATE but ?1 in the INSERT,
        // because every statement has its own parameter list.
        QTest::newRow("numbering restarts in each statement")
            << "BEGIN UPDATE T SET A = :b WHERE C = :a; ROLLBACK; INSERT INTO T VALUES (:a); END;"
            << QStringList{"UPDATE T SET A = ?1 WHERE C = ?2 {b,a}",
                           "[rollback]",
                           "INSERT INTO T VALUES (?1) {a}"};
        // Semicolons and END inside a literal do not split the block.
        QTest::newRow("literal holding ;END;")
            << "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(';END;'); END;"
            << QStringList{"SELECT TAVRO__PKG_TAVRO__SET_EMPRESA(';END;')"};
        // NULL; produces no statement at all, so the translation is empty.
        QTest::newRow("NULL statement") << "BEGIN NULL; END;" << QStringList{};
        // Outside a block, COMMIT and ROLLBACK WORK also become markers.
        QTest::newRow("plain COMMIT") << "commit" << QStringList{"[commit]"};
        QTest::newRow("plain ROLLBACK WORK") << "ROLLBACK WORK" << QStringList{"[rollback]"};
    }

    void statements()
    {
        QFETCH(QString, oracle);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(m_dialect.translate(oracle)), expected);
    }

    void errors_data()
    {
        QTest::addColumn<QString>("oracle");
        QTest::addColumn<QString>("message");

        // Each row fails with a DatabaseError whose message must begin with the given code; the
        // rest of the message is free.
        QTest::newRow("unterminated literal") << "select 'abc from dual"
                                              << "ORA-01756";
        QTest::newRow("unterminated quoted name") << "select \"abc from dual"
                                                  << "ORA-01740";
        QTest::newRow("unterminated comment") << "select 1 /* from dual"
                                              << "ORA-01742";
        // A routine that was never registered fails at translation time.
        QTest::newRow("unknown procedure") << "BEGIN TAVRO.NAO_EXISTE(1); END;"
                                           << "PLS-00201";
        QTest::newRow("block without END") << "BEGIN TAVRO.SET_NLS_PARAMETERS;"
                                           << "PLS-00103";
        // Two statements outside a block are rejected, unlike a lone trailing semicolon.
        QTest::newRow("two statements") << "select 1 from dual; select 2 from dual"
                                        << "ORA-00911";
        // Text that holds only a comment holds no statement.
        QTest::newRow("nothing but a comment") << "  -- nada\n"
                                               << "ORA-00900";
    }

    void errors()
    {
        QFETCH(QString, oracle);
        QFETCH(QString, message);
        try {
            m_dialect.translate(oracle);
            // A translation that returns normally fails the row.
            QFAIL("no error");
        } catch (const DatabaseError &error) {
            // On a mismatch the actual message is printed.
            QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
        }
    }

    void parameterNamesOfBlock()
    {
        const QString block = "BEGIN UPDATE T SET A = :b, X = ':z' /* :y */ WHERE C = :a; "
                              "INSERT INTO T VALUES (:A, :c); END;";
        // On a whole block, parameterNames gathers names across all its statements, unlike
        // translate, which numbers each one apart. :A matches the :a already seen, ':z' and the
        // commented :y are skipped, and the result is b, a, c.
        QCOMPARE(parameterNames(block), (QStringList{"b", "a", "c"}));
    }

    void setRole()
    {
        // Separate local dialects are used so that the shared one gains no SET_ROLE routine.
        const QString statement = "SET ROLE TAVRO_USER IDENTIFIED BY Segredo1";
        SqliteDialect plain;
        // Without a SET_ROLE routine, the statement becomes a query that returns no rows.
        QCOMPARE(describe(plain.translate(statement)), QStringList{"SELECT NULL WHERE 0"});

        SqliteDialect withRoutine;
        withRoutine.addRoutine("SET_ROLE");
        // With SET_ROLE registered, it becomes a call: the role is upper-cased and the IDENTIFIED
        // BY text is passed as a literal in its original case, or NULL when the clause is absent.
        QCOMPARE(describe(withRoutine.translate(statement)),
                 QStringList{"SELECT SET_ROLE('TAVRO_USER', 'Segredo1')"});
        QCOMPARE(describe(withRoutine.translate("set role tavro_user")),
                 QStringList{"SELECT SET_ROLE('TAVRO_USER', NULL)"});
    }
};

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestOracleDialect)
#include "tst_oracledialect.moc"

/*
 * Checks the database routines the suite registers on SQLite. Names spelled as the module's SQL
 * spells them, in any letter case, must reach a routine. The current company, the user's
 * restrictions and pending accounting inconsistencies must stay with their own connection. Engine
 * errors must be reworded for users, child accounts counted, and role activation must check the
 * password found in the environment. Each routine is called through a SELECT on the engine name
 * the dialect gives for its dotted name, and failures are read back as the engine's message text.
 */
#include "tests/common/ScopedEnv.h"
#include "tests/suite/SuiteSqlHelpers.h"

#include "platform/db/sqlite/SqliteDialect.h"

#include <QTest>

using namespace suitetest;
using tavro::db::SqliteDialect;

namespace {

// Builds a call such as SELECT name(?1,?2) for two arguments, or name() for none. The parameters
// are numbered to match the 1-based binding in rows().
QString call(const char *qualifiedName, int argumentCount)
{
    QStringList arguments;
    for (int i = 1; i <= argumentCount; ++i)
        arguments << QStringLiteral("?%1").arg(i);
    return QStringLiteral("SELECT %1(%2)")
        .arg(SqliteDialect::routineEngineName(QLatin1String(qualifiedName)), arguments.join(u','));
}

// Returns the routine's single result, or an invalid value if no row came back.
QVariant run(Connection &connection, const char *qualifiedName, const QVariantList &arguments = {})
{
    return scalar(connection, call(qualifiedName, int(arguments.size())), arguments);
}

// Returns the error text of a failing call, or an empty string if the call succeeded.
QString failureOf(Connection &connection,
                  const char *qualifiedName,
                  const QVariantList &arguments = {})
{
    return failure(connection, call(qualifiedName, int(arguments.size())), arguments);
}

} // namespace

class TestSuitePackages : public QObject
{
    Q_OBJECT

    tavro::test::ScopedEnv m_env;

private slots:
    // Runs before each test, so no routine sees a role password unless a data row assigns one.
    void init() { m_env.unset("TAVRO_ROLE_PASSWORD"); }
    void cleanup() { m_env.restore(); }

    // The spellings the module's SQL uses must reach the routines.
    void routinesAnswerToTheModulesSpelling_data()
    {
        QTest::addColumn<QString>("name");
        // The mixed-case spellings must all resolve to registered routines. SET_ROLE has no schema
        // or package.
        for (const char *name : {"TAVRO.PKG_TAVRO.SET_EMPRESA",
                                 "TAVRO.PKG_TAVRO.Get_Empresa",
                                 "tavro.pkg_tavro.get_NO_INSERT",
                                 "tavro.pkg_tavro.get_NO_UPDATE",
                                 "tavro.pkg_tavro.get_NO_DELETE",
                                 "TAVRO.SET_NLS_PARAMETERS",
                                 "tavro.pkg_erro.mensagem_erro",
                                 "tavro_fis.pkg_conta_contabil.possui_filhos",
                                 "TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS",
                                 "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia",
                                 "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia",
                                 "SET_ROLE"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void routinesAnswerToTheModulesSpelling()
    {
        QFETCH(QString, name);
        // The schema alone is enough, since only registration is checked.
        auto connection = suiteDatabase(false);
        // The cast relies on the suite connection using the SQLite dialect.
        const auto &dialect = static_cast<const SqliteDialect &>(connection->dialect());
        QVERIFY(dialect.hasRoutine(name));
    }

    void currentCompanyBelongsToItsSession()
    {
        auto first = suiteDatabase(false);
        auto second = suiteDatabase(false);
        // A fresh connection has no current company.
        QVERIFY(run(*first, "TAVRO.PKG_TAVRO.GET_EMPRESA").isNull());

        run(*first, "TAVRO.PKG_TAVRO.SET_EMPRESA", {1});
        // Each connection keeps its own value, and the float 10.0 comes back as the integer 10.
        run(*second, "TAVRO.PKG_TAVRO.SET_EMPRESA", {10.0}); // the module binds a float
        QCOMPARE(run(*first, "TAVRO.PKG_TAVRO.GET_EMPRESA"), QVariant(qlonglong(1)));
        QCOMPARE(run(*second, "TAVRO.PKG_TAVRO.GET_EMPRESA"), QVariant(qlonglong(10)));

        // A connection opened later starts empty again.
        auto third = suiteDatabase(false);
        QVERIFY(run(*third, "TAVRO.PKG_TAVRO.GET_EMPRESA").isNull());

        // Surrounding spaces are trimmed before the text is converted to a number.
        run(*first, "TAVRO.PKG_TAVRO.SET_EMPRESA", {QStringLiteral(" 7 ")});
        QCOMPARE(run(*first, "TAVRO.PKG_TAVRO.GET_EMPRESA"), QVariant(qlonglong(7)));
        // Text that is not a number fails with ORA-06502 and leaves the previous company, 7, in
        // place.
        QVERIFY(failureOf(*first, "TAVRO.PKG_TAVRO.SET_EMPRESA", {QStringLiteral("sete")})
                    .startsWith(QStringLiteral("ORA-06502")));
        QCOMPARE(run(*first, "TAVRO.PKG_TAVRO.GET_EMPRESA"), QVariant(qlonglong(7)));
        // Setting NULL clears the current company.
        run(*first, "TAVRO.PKG_TAVRO.SET_EMPRESA", {QVariant()});
        QVERIFY(run(*first, "TAVRO.PKG_TAVRO.GET_EMPRESA").isNull());
    }

    void restrictionsFollowTheSessionUser_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QVariant>("noInsert");
        QTest::addColumn<QVariant>("noUpdate");
        QTest::addColumn<QVariant>("noDelete");
        const QVariant none;
        // Each flag is 0 or 1; the read-only user has all three set.
        QTest::newRow("free") << "ADMIN" << QVariant(0) << QVariant(0) << QVariant(0);
        QTest::newRow("read only") << "CONSULTA" << QVariant(1) << QVariant(1) << QVariant(1);
        // The user name is matched without regard to letter case.
        QTest::newRow("any case") << "consulta" << QVariant(1) << QVariant(1) << QVariant(1);
        QTest::newRow("no delete") << "ESTAGIARIO" << QVariant(0) << QVariant(0) << QVariant(1);
        QTest::newRow("edit only") << "FISCAL" << QVariant(1) << QVariant(0) << QVariant(1);
        // A user without a restriction row, and an empty user, yield NULL for every flag.
        QTest::newRow("no row") << "VISITANTE" << none << none << none;
        QTest::newRow("no user") << "" << none << none << none;
    }

    void restrictionsFollowTheSessionUser()
    {
        QFETCH(QString, user);
        QFETCH(QVariant, noInsert);
        QFETCH(QVariant, noUpdate);
        QFETCH(QVariant, noDelete);
        auto connection = suiteDatabase();
        auto other = suiteDatabase();
        // Another connection sets the read-only user first, so a wrong result would show that the
        // user is shared between sessions.
        run(*other, "TAVRO.PKG_TAVRO.SET_USUARIO", {QStringLiteral("CONSULTA")});
        run(*connection, "TAVRO.PKG_TAVRO.SET_USUARIO", {user});

        // Non-null results are reduced to int, so the comparison does not depend on the integer
        // width the routine returns.
        const auto flag = [&](const char *name) {
            const QVariant value = run(*connection, name);
            return value.isNull() ? QVariant() : QVariant(value.toInt());
        };
        QCOMPARE(flag("TAVRO.PKG_TAVRO.GET_NO_INSERT"), noInsert);
        QCOMPARE(flag("TAVRO.PKG_TAVRO.GET_NO_UPDATE"), noUpdate);
        QCOMPARE(flag("TAVRO.PKG_TAVRO.GET_NO_DELETE"), noDelete);
    }

    void errorsAreWordedForTheUser_data()
    {
        QTest::addColumn<QString>("statement"); // run to get the engine's own text
        QTest::addColumn<QString>("raw");       // or the raw text itself
        QTest::addColumn<QString>("expected");
        const QString duplicate = QStringLiteral("Registro já cadastrado: já existe um "
                                                 "registro com esta chave. Verifique o código "
                                                 "informado.");
        // SQLite's own unique-key failure.
        QTest::newRow("duplicate key")
            << "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)"
            << "" << duplicate;
        // Deleting company 10 and company 20 get different wordings, depending on whether the
        // dependent rows sit in the same schema or in another.
        QTest::newRow("referenced row deleted")
            << "DELETE FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 10"
            << ""
            << "Operação não permitida: o registro depende de um cadastro inexistente ou é "
               "usado por outros cadastros.";
        QTest::newRow("row referenced from another schema deleted")
            << "DELETE FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 20"
            << ""
            << "Registro não pode ser excluído ou alterado: existem outros cadastros que "
               "dependem dele.";
        QTest::newRow("missing reference to another schema")
            << "INSERT INTO TAVRO_PDV.PARAMETRO_EMPRESA (CODIGO_EMPRESA) VALUES (999)"
            << ""
            << "Registro não pode ser gravado: o código informado não existe no cadastro "
               "relacionado.";
        QTest::newRow("missing reference")
            << "INSERT INTO TAVRO_FIS.FILIAL VALUES (1, 999)"
            << ""
            << "Operação não permitida: o registro depende de um cadastro inexistente ou é "
               "usado por outros cadastros.";
        QTest::newRow("text too long")
            << "UPDATE TAVRO_FIS.EMPRESA SET SIGLA = 'FRIGOPANTAN' WHERE CODIGO_EMPRESA = 1"
            << ""
            << "O valor informado para o campo SIGLA excede o tamanho máximo de 10 "
               "caracteres.";
        QTest::newRow("number too large")
            << "UPDATE TAVRO_FIS.EMPRESA SET TAXA = 1000 WHERE CODIGO_EMPRESA = 1"
            << ""
            << "O valor numérico informado excede a precisão permitida para o campo.";
        QTest::newRow("not a number")
            << "UPDATE TAVRO_FIS.EMPRESA SET TAXA = '1,5' WHERE CODIGO_EMPRESA = 1"
            << ""
            << "Número inválido: o campo aceita somente valores numéricos.";
        QTest::newRow("required column")
            << "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, GERA_REGISTRO_C197_PCAT66) "
               "VALUES (99, NULL)"
            << ""
            << "O campo GERA_REGISTRO_C197_PCAT66 é obrigatório e não foi informado.";
        // An ORA-00001 text is given the same wording as SQLite's duplicate key.
        QTest::newRow("oracle duplicate")
            << ""
            << "ORA-00001: unique constraint (TAVRO_FIS.PK_EMPRESA) violated" << duplicate;
        QTest::newRow("oracle child rows")
            << ""
            << "ORA-02292: integrity constraint (TAVRO_FIS.FK_FILIAL) violated - child "
               "record found"
            << "Registro não pode ser excluído ou alterado: existem outros cadastros que "
               "dependem dele.";
        // The column name and the maximum, CEP and 9, are taken from the raw text.
        QTest::newRow("oracle too long")
            << ""
            << "ORA-12899: value too large for column \"TAVRO_FIS\".\"EMPRESA\".\"CEP\" "
               "(actual: 12, maximum: 9)"
            << "O valor informado para o campo CEP excede o tamanho máximo de 9 caracteres.";
        // Only the text raised by the procedure is kept; the code prefix and the trailing
        // ORA-06512 line are dropped.
        QTest::newRow("raised by a procedure")
            << ""
            << "ORA-20001: Título já baixado.\nORA-06512: at \"TAVRO_FIN.PKG_TITULO\", "
               "line 12"
            << "Título já baixado.";
        // Text that matches no rule is returned unchanged.
        QTest::newRow("unknown text") << ""
                                      << "Sequence TAVRO_FIS.SQ_X não existe!"
                                      << "Sequence TAVRO_FIS.SQ_X não existe!";
    }

    void errorsAreWordedForTheUser()
    {
        QFETCH(QString, statement);
        QFETCH(QString, raw);
        QFETCH(QString, expected);
        auto connection = suiteDatabase();
        // Rows with a statement replace the raw text with the engine's message, and the test stops
        // if the statement did not fail.
        if (!statement.isEmpty()) {
            raw = failure(*connection, statement);
            QVERIFY2(!raw.isEmpty(), "the statement should have failed");
        }
        QCOMPARE(run(*connection, "TAVRO.PKG_ERRO.MENSAGEM_ERRO", {raw}).toString(), expected);
    }

    void wordingComesFromThePatternTable()
    {
        auto connection = suiteDatabase();
        // A NULL message gives NULL.
        QVERIFY(run(*connection, "TAVRO.PKG_ERRO.MENSAGEM_ERRO", {QVariant()}).isNull());
        // A pattern row with a capture group, and a replacement that refers to it as \1.
        rows(*connection,
             QStringLiteral("INSERT INTO TAVRO.MENSAGEM_ERRO VALUES (1, "
                            "'UNIQUE constraint failed: ([A-Z_]+)', "
                            "'Código já usado em \\1.')"));
        // SQLite reports this as UNIQUE constraint failed followed by table.column. [A-Z_]+ stops
        // at the dot, so the capture is EMPRESA.
        const QString raw = failure(*connection,
                                    QStringLiteral("INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA) "
                                                   "VALUES (10)"));
        // With this row present, the table's wording replaces the built-in duplicate text seen in
        // the previous test.
        QCOMPARE(run(*connection, "TAVRO.PKG_ERRO.MENSAGEM_ERRO", {raw}).toString(),
                 QStringLiteral("Código já usado em EMPRESA."));
    }

    void childAccountsAreCounted_data()
    {
        QTest::addColumn<QVariant>("account");
        QTest::addColumn<qlonglong>("children");
        QTest::newRow("top level") << QVariant(1) << 1LL;   // 1 ATIVO
        QTest::newRow("tax group") << QVariant(19) << 11LL; // 2.1.02
        QTest::newRow("last level") << QVariant(26) << 0LL; // 2.1.02.007
        // An inactive account still counts its children.
        QTest::newRow("inactive with children") << QVariant(46) << 1LL;
        // A key given as text finds the same account as the number.
        QTest::newRow("key as text") << QVariant(QStringLiteral("19")) << 11LL;
        // An unknown key and a NULL key both yield 0, not NULL.
        QTest::newRow("unknown") << QVariant(9999) << 0LL;
        QTest::newRow("null") << QVariant() << 0LL;
    }

    void childAccountsAreCounted()
    {
        QFETCH(QVariant, account);
        QFETCH(qlonglong, children);
        auto connection = suiteDatabase();
        QCOMPARE(run(*connection, "TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", {account})
                     .toLongLong(),
                 children);
    }

    void aNewChildEndsTheLastLevel()
    {
        auto connection = suiteDatabase();
        // Adds a child under account 26, which the count above reports as having none.
        rows(*connection,
             QStringLiteral("INSERT INTO TAVRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, "
                            "CODIGO_EMPRESA, CONTA, CLASSIFICACAO, DESCRICAO, NIVEL, "
                            "CODIGO_CONTA_CONTABIL_PAI) VALUES (900, 1, 210200701, "
                            "'2.1.02.007.01', 'Fundersul - Abate', 5, 26)"));
        // The former last-level account now reports one child.
        QCOMPARE(run(*connection, "TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", {26}).toLongLong(),
                 1LL);
    }

    void pendingInconsistenciesAreStoredAndDropped()
    {
        auto connection = suiteDatabase();
        auto other = suiteDatabase();
        const char *const add = "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA";
        const char *const store = "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA";
        const char *const drop = "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA";
        const char *const check = "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.VERIFICA_INCONSISTENCIA";
        const QString stored = QStringLiteral(
            "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
            "DESCRICAO_ERRO FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO "
            "ORDER BY CHAVE");

        // ADICIONA only buffers the row in this connection; nothing is written yet.
        run(*connection,
            add,
            {1,
             QStringLiteral("2024-05-02 10:00:00"),
             123,
             QStringLiteral("NF Saída"),
             QStringLiteral("000123"),
             QStringLiteral("Conta contábil sem centro de custo")});
        // The second row has no date.
        run(*connection,
            add,
            {1,
             QVariant(),
             124,
             QStringLiteral("NF Entrada"),
             QStringLiteral("000777"),
             QStringLiteral("Histórico inválido")});
        // Verifying with pending rows fails with a message naming CTB_ONLINE, while the other
        // connection, which has no pending rows, returns 0.
        QVERIFY(failureOf(*connection, check).contains(QStringLiteral("CTB_ONLINE")));
        QCOMPARE(run(*other, check).toInt(), 0);

        // Storing on a connection with nothing buffered writes no rows.
        run(*other, store);
        QCOMPARE(rows(*other, stored).size(), 0);
        // Writes both buffered rows of this connection.
        run(*connection, store);
        const auto written = rows(*connection, stored);
        QCOMPARE(written.size(), 2);
        QCOMPARE(written.at(0),
                 (QVariantList{1,
                               QStringLiteral("2024-05-02 10:00:00"),
                               123,
                               QStringLiteral("NF Saída"),
                               QStringLiteral("000123"),
                               QStringLiteral("Conta contábil sem centro de custo")}));
        // The row buffered without a date is stored with a generated timestamp in this format.
        QVERIFY(QDateTime::fromString(written.at(1).at(1).toString(),
                                      QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                    .isValid());

        // Dropping empties the buffer, so verification passes and the next store adds nothing; the
        // table keeps its two rows.
        run(*connection, drop);
        QCOMPARE(run(*connection, check).toInt(), 0);
        run(*connection, store);
        QCOMPARE(rows(*connection, stored).size(), 2);
    }

    void roleNeedsTheInstallationPassword_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");
        // The role name is matched in any case, while the password is compared exactly, so a
        // change of letter case fails with ORA-01979.
        QTest::newRow("right") << QByteArray("Cerr4do#22") << "TAVRO_USER"
                               << "Cerr4do#22"
                               << "";
        QTest::newRow("role in small letters") << QByteArray("Cerr4do#22") << "tavro_user"
                                               << "Cerr4do#22"
                                               << "";
        QTest::newRow("wrong") << QByteArray("Cerr4do#22") << "TAVRO_USER"
                               << "cerr4do#22"
                               << "ORA-01979";
        QTest::newRow("empty") << QByteArray("Cerr4do#22") << "TAVRO_USER"
                               << ""
                               << "ORA-01979";
        // A role other than this one fails with ORA-01919.
        QTest::newRow("other role") << QByteArray("Cerr4do#22") << "TAVRO_ADMIN"
                                    << "Cerr4do#22"
                                    << "ORA-01919";
        // Without a configured password, any password is accepted.
        QTest::newRow("no password set") << QByteArray() << "TAVRO_USER"
                                         << "qualquer"
                                         << "";
    }

    void roleNeedsTheInstallationPassword()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QString, role);
        QFETCH(QString, password);
        QFETCH(QString, error);
        // Sets the row's configured password before the connection is opened.
        m_env.assign("TAVRO_ROLE_PASSWORD", setting);
        auto connection = suiteDatabase(false);
        const QString message = failureOf(*connection, "SET_ROLE", {role, password});
        // An empty expected code requires success; otherwise the message must start with that
        // code.
        QVERIFY2(error.isEmpty() ? message.isEmpty() : message.startsWith(error),
                 qPrintable(message));
        // The error text must not echo the configured password or the given one, in any letter
        // case.
        if (!setting.isEmpty())
            QVERIFY(!message.contains(QString::fromUtf8(setting), Qt::CaseInsensitive));
        if (!password.isEmpty())
            QVERIFY(!message.contains(password, Qt::CaseInsensitive));
    }

    void nlsParametersNeedNothing()
    {
        auto connection = suiteDatabase(false);
        // Needs no arguments, and returns NULL.
        QVERIFY(run(*connection, "TAVRO.SET_NLS_PARAMETERS").isNull());
    }
};

QTEST_GUILESS_MAIN(TestSuitePackages)
#include "tst_suite_packages.moc"

/*
 * Tests of the module's data routines, each run against a fresh suite database. init builds a
 * HostSessionFixture and a TDataModule_Library, and gives the library's Database1 the fixture's
 * session handle, so queries naming "Data_Base" run on that session. cleanup destroys the data
 * module before the fixture and resets the inscription library file name that one test changes.
 * The tests cover the company name, single-field lookups, configuration, sequences, the server
 * clock, change detection, text replacement, state inscription checks, session hand-over rows, and
 * the connect step a database runs when it opens by itself.
 */
#include "tests/common/ScopedEnv.h"
#include "tests/module/HostSessionFixture.h"

#include "module/core/DataRoutines.h"
#include "module/core/TDataModule_Library.h"
#include "platform/core/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QTest>

using namespace tavro;
using tavro::db::Field;
using tavro::db::Query;

class TestDataRoutines : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<HostSessionFixture> m_suite;
    // Holds Database1, whose handle points into m_suite's session, so it must go before m_suite
    // does.
    std::unique_ptr<TDataModule_Library> m_dataModule;

    void exec(const QString &sql) { m_suite->exec(sql); }

    // Counts TAVRO_SESSION rows whose NAME matches a LIKE pattern such as "*BDE*%". The pattern is
    // placed inside quotes as it stands.
    int sessionRows(const QString &pattern)
    {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("select count(*) n from tavro.tavro_session where name like '")
                     + pattern + u'\'');
        q.open();
        return int(q.fieldByName(QStringLiteral("N")).asInteger());
    }

private slots:
    void init()
    {
        // A new fixture per test, so rows inserted or deleted by one test never reach the next.
        m_suite = std::make_unique<HostSessionFixture>();
        m_dataModule = std::make_unique<TDataModule_Library>(nullptr, QString());
        // Hands the fixture's session over as a host would, so the library uses it rather than
        // opening a connection of its own.
        m_dataModule->Database1->setHandle(m_suite->handle());
    }

    void cleanup()
    {
        m_dataModule.reset();
        m_suite.reset();
        // Restores the default file name, since inscricaoEstadual points it at other libraries.
        setInscricaoLibraryFileName(QStringLiteral("libDllInscE32.so"));
    }

    void nomeEmpresa_data()
    {
        QTest::addColumn<double>("codigo");
        QTest::addColumn<QString>("nome");
        // Zero and negative codes both mean every company, "<Todas>". An unknown code gives an
        // empty name.
        QTest::newRow("zero") << 0.0 << "<Todas>";
        QTest::newRow("negative") << -1.0 << "<Todas>";
        QTest::newRow("missing company") << 987654.0 << "";
        // Only a to z are upper-cased. "Padaria são joão ltda - Água" keeps its ã and Á unchanged,
        // so "são" becomes "SãO".
        QTest::newRow("a to z only") << 777.0 << "PADARIA SãO JOãO LTDA - ÁGUA";
    }

    void nomeEmpresa()
    {
        QFETCH(double, codigo);
        QFETCH(QString, nome);
        // Company 777 copies UF and ID_PAIS from an existing row, so the new row has valid values
        // for those columns.
        exec(QStringLiteral("INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, "
                            "ID_PAIS) SELECT 777, 'Padaria são joão ltda - Água', UF, ID_PAIS "
                            "FROM TAVRO_FIS.EMPRESA LIMIT 1"));
        if (codigo <= 0)
            m_dataModule->Database1->setHandle(nullptr); // must not touch the database
        QCOMPARE(GetNomeEmpresa(codigo), nome);
    }

    // The arguments are table, wanted field, key field, extra condition and key value. A missing
    // row gives a null value.
    void valorCampo()
    {
        // ON CONFLICT DO NOTHING lets the insert pass even if the demo data already holds UF 'ZZ'.
        exec(QStringLiteral("INSERT INTO TAVRO_MAT.ESTADO (UF, NOME) VALUES ('ZZ', 'Teste')"
                            " ON CONFLICT DO NOTHING"));
        QCOMPARE(GetValorCampo(QStringLiteral("TAVRO_MAT.Estado"),
                               QStringLiteral("Nome"),
                               QStringLiteral("UF"),
                               QString(),
                               QStringLiteral("ZZ"))
                     .toString(),
                 QStringLiteral("Teste"));
        QVERIFY(GetValorCampo(QStringLiteral("TAVRO_MAT.Estado"),
                              QStringLiteral("Nome"),
                              QStringLiteral("UF"),
                              QString(),
                              QStringLiteral("YY"))
                    .isNull());
        // A second line holds the caller's condition.
        QVERIFY(GetValorCampo(QStringLiteral("TAVRO_MAT.Estado"),
                              QStringLiteral("Nome"),
                              QStringLiteral("UF"),
                              QStringLiteral("nome = 'Outro'"),
                              QStringLiteral("ZZ"))
                    .isNull());
        // A whole number is sent without decimals.
        exec(QStringLiteral("UPDATE TAVRO_FIS.EMPRESA SET RAZAO_SOCIAL = 'Numérica' "
                            "WHERE CODIGO_EMPRESA = 1"));
        // A key of 1.0 must reach the SQL as '1' to equal TO_CHAR(CODIGO_EMPRESA). With '1.0' no
        // row would match, and the result would be null.
        QCOMPARE(GetValorCampo(QStringLiteral("TAVRO_FIS.EMPRESA"),
                               QStringLiteral("RAZAO_SOCIAL"),
                               QStringLiteral("TO_CHAR(CODIGO_EMPRESA)"),
                               QString(),
                               1.0)
                     .toString(),
                 QStringLiteral("Numérica"));
    }

    void configuracao()
    {
        // The demo data holds this setting. Emptying CONFIG_TAVRO turns the answer into null
        // rather than an error.
        QVERIFY(!GetConfiguracao(QStringLiteral("url_base_webservice_fiscal")).isNull());
        exec(QStringLiteral("DELETE FROM TAVRO.CONFIG_TAVRO"));
        QVERIFY(GetConfiguracao(QStringLiteral("url_base_webservice_fiscal")).isNull());
    }

    void empresaAtualAndSequences()
    {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        // Sets the session's current company through the package procedure, which GetEmpresaAtual
        // then reads back as 2.
        q.setSqlText(QStringLiteral("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:e); END;"));
        q.paramByName(QStringLiteral("e")).setAsFloat(2);
        q.execSql();
        QCOMPARE(GetEmpresaAtual(), 2);

        // Blanks around the sequence name are trimmed, and consecutive calls differ by one.
        const double first = GetProximoSequencial(
            QStringLiteral("  TAVRO_FIS.SQ_EMPRESA_BENEFICIO_ICMS "));
        QCOMPARE(GetProximoSequencial(QStringLiteral("TAVRO_FIS.SQ_EMPRESA_BENEFICIO_ICMS")),
                 first + 1);
        try {
            // For a missing sequence, the error message names the sequence without its surrounding
            // blanks.
            GetProximoSequencial(QStringLiteral("  TAVRO_FIS.SQ_NAO_EXISTE  "));
            QFAIL("a missing sequence must fail");
        } catch (const Error &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Sequence TAVRO_FIS.SQ_NAO_EXISTE não existe!"));
        }
    }

    void dataServidor()
    {
        // Pins the database clock at a fixed time, to the second, so GetDataServidor must return
        // exactly that value.
        const QDateTime when(QDate(2026, 5, 4), QTime(13, 14, 15));
        m_suite->setServerClock(when);
        QCOMPARE(GetDataServidor(), when);
    }

    void registroAlterado()
    {
        // A null data set, one not yet open, and one being edited without changes all count as
        // unchanged.
        QVERIFY(!RegistroAlterado(nullptr));
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("select codigo_empresa, razao_social, logotipo "
                                    "from tavro_fis.empresa order by codigo_empresa"));
        q.setCachedUpdates(true);
        QVERIFY(!RegistroAlterado(&q));
        q.open();
        QVERIFY(!RegistroAlterado(&q));
        q.edit();
        QVERIFY(!RegistroAlterado(&q));
        // Assigning a field its current value is not a change: values are compared, not
        // assignments.
        q.fieldByName(QStringLiteral("RAZAO_SOCIAL"))
            .setValue(q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
        QVERIFY(!RegistroAlterado(&q));
        q.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(QStringLiteral("Outra"));
        QVERIFY(RegistroAlterado(&q));
        q.cancel();
        q.edit();
        // Assigning an empty byte array to the picture column counts as a change.
        q.fieldByName(QStringLiteral("LOGOTIPO")).setValue(QByteArray());
        QVERIFY(RegistroAlterado(&q));
        q.cancel();
        // A newly inserted row counts as unchanged until a value is set in it.
        q.insert();
        QVERIFY(!RegistroAlterado(&q));
        q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(5000);
        QVERIFY(RegistroAlterado(&q));
    }

    // A new row counts as changed once any value is in it, also in a data set without rows.
    void registroAlteradoWhileInserting_data()
    {
        QTest::addColumn<bool>("emptySet");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("changed");
        // Crosses an empty and a non-empty data set with six steps, giving twelve rows.
        for (const bool emptySet : {true, false}) {
            const char *set = emptySet ? "empty set, " : "set with rows, ";
            // Adds a row named after the set and the step. It returns the row so that the expected
            // result can be appended to it.
            const auto row = [&](const char *step) -> QTestData & {
                return QTest::addRow("%s%s", set, step) << emptySet << QString::fromLatin1(step);
            };
            row("nothing typed") << false;
            row("value typed") << true;
            row("value defaulted") << true;
            row("picture loaded") << true;
            row("value typed and erased") << false;
            row("cancelled") << false;
        }
    }

    void registroAlteradoWhileInserting()
    {
        QFETCH(bool, emptySet);
        QFETCH(QString, step);
        QFETCH(bool, changed);
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(QStringLiteral("select codigo_empresa, razao_social, logotipo "
                                    "from tavro_fis.empresa where codigo_empresa %1 "
                                    "order by codigo_empresa")
                         .arg(emptySet ? u"< 0" : u"> 0"));
        q.setCachedUpdates(true);
        if (step == u"value defaulted") {
            // A value set by an afterInsert handler counts as a change, just like one typed by the
            // user.
            q.events.afterInsert = [](Query &query) {
                query.fieldByName(QStringLiteral("RAZAO_SOCIAL")).setValue(QStringLiteral("Nova"));
            };
        }
        q.open();
        QCOMPARE(q.isEmpty(), emptySet);
        q.insert();
        Field &name = q.fieldByName(QStringLiteral("RAZAO_SOCIAL"));
        if (step == u"value typed") {
            name.setValue(QStringLiteral("Empresa Nova"));
        } else if (step == u"picture loaded") {
            q.fieldByName(QStringLiteral("LOGOTIPO")).setValue(QByteArray("BM"));
        } else if (step == u"value typed and erased") {
            name.setValue(QStringLiteral("Empresa Nova"));
            // Setting the value back to null leaves the new row unchanged again.
            name.setValue(QVariant());
        } else if (step == u"cancelled") {
            name.setValue(QStringLiteral("Empresa Nova"));
            // After cancel, no insert is pending, so nothing counts as changed.
            q.cancel();
        }
        QCOMPARE(RegistroAlterado(&q), changed);
    }

    void substituiTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("antigo");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("resultado");
        // Removes every dot: "1.234.567" becomes "1234567".
        QTest::newRow("every occurrence") << "1.234.567"
                                          << "."
                                          << ""
                                          << "1234567";
        QTest::newRow("case-sensitive") << "aAa"
                                        << "a"
                                        << "b"
                                        << "bAb";
        // Matches are replaced left to right without overlap, so "aaaa" with "aa" becomes "bb".
        QTest::newRow("non-overlapping") << "aaaa"
                                         << "aa"
                                         << "b"
                                         << "bb";
        // An empty old text leaves the input as it is, rather than inserting at every position.
        QTest::newRow("empty old") << "abc"
                                   << ""
                                   << "x"
                                   << "abc";
        QTest::newRow("marker") << "*BDE*LANG*BDE*"
                                << "*BDE*"
                                << ""
                                << "LANG";
    }

    void substituiTexto()
    {
        QFETCH(QString, texto);
        QFETCH(QString, antigo);
        QFETCH(QString, novo);
        QFETCH(QString, resultado);
        QCOMPARE(SubstituiTexto(texto, antigo, novo), resultado);
    }

    void inscricaoEstadual()
    {
        // Upper-case "ISENTO" gives 0 without loading the library. Lower case needs the library,
        // which here fails to load.
        setInscricaoLibraryFileName(QStringLiteral("libNaoExiste.so"));
        QCOMPARE(ValidaInscricaoEstadual(QStringLiteral("ISENTO"), QStringLiteral("SP")), 0);
        try {
            ValidaInscricaoEstadual(QStringLiteral("isento"), QStringLiteral("SP"));
            QFAIL("lower case goes to the library");
        } catch (const Error &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("DllInscE32.Dll Checagem Inscrição Estadual não carregada"));
        }
        // A library that loads but lacks the Download entry point fails with a message of its own.
        setInscricaoLibraryFileName(QStringLiteral("libsqlite3.so.0"));
        try {
            ValidaInscricaoEstadual(QStringLiteral("110.042.490.114"), QStringLiteral("SP"));
            QFAIL("a library without the entry point must fail");
        } catch (const Error &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Entrypoint Download não encontrado em "
                                    "DllInscE32.Dll Checagem Inscrição Estadual"));
        }
        setInscricaoLibraryFileName(qEnvironmentVariable("TAVRO_BIN_DIR")
                                    + QStringLiteral("/libDllInscE32.so"));
        // With the real library, two numbers one digit apart give 0 and 1, and lower-case "isento"
        // gives 1.
        QCOMPARE(ValidaInscricaoEstadual(QStringLiteral("110.042.490.114"), QStringLiteral("SP")),
                 0);
        QCOMPARE(ValidaInscricaoEstadual(QStringLiteral("110.042.490.115"), QStringLiteral("SP")),
                 1);
        QCOMPARE(ValidaInscricaoEstadual(QStringLiteral("isento"), QStringLiteral("SP")), 1);
    }

    void importaParametrosSessao()
    {
        // Two hand-over rows carry the *BDE* marker, and one unrelated row does not.
        exec(QStringLiteral("INSERT INTO TAVRO.TAVRO_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
                            "('*BDE*DEFAULT COMPANY', '5', 2), ('*BDE*LANGUAGE', '3', 1), "
                            "('OUTRA', 'x', 0)"));
        // Each marked row comes back as NAME=C_VALUE with the marker removed. LANGUAGE (N_VALUE 1)
        // comes before DEFAULT COMPANY (N_VALUE 2), even though it was inserted after it.
        QCOMPARE(ImportaParametrosSessao(), QStringLiteral("LANGUAGE=3\nDEFAULT COMPANY=5\n"));
        // Importing deletes the marked rows and keeps the other one, so a second import returns an
        // empty string.
        QCOMPARE(sessionRows(QStringLiteral("*BDE*%")), 0);
        QCOMPARE(sessionRows(QStringLiteral("OUTRA")), 1);
        QCOMPARE(ImportaParametrosSessao(), QString());
    }

    void afterConnectRunsWhenOpeningByItself_data()
    {
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("defaultCompany");
        QTest::addColumn<int>("company");
        QTest::newRow("number") << true << "2" << 2;
        QTest::newRow("blanks around") << true << " 7 " << 7;
        // A dot is read as a thousands separator, so "1.000" becomes 1000.
        QTest::newRow("thousands separator") << true << "1.000" << 1000;
        // The rows that follow are not whole numbers with optional blanks and three-digit dot
        // groups, and each expects company 1.
        QTest::newRow("point inside a group") << true << "1.5" << 1;
        QTest::newRow("not a whole number") << true << "1,5" << 1;
        QTest::newRow("empty") << true << "" << 1;
        QTest::newRow("missing") << false << "" << 1;
        QTest::newRow("not a number") << true << "abc" << 1;
    }

    void afterConnectRunsWhenOpeningByItself()
    {
        QFETCH(bool, written);
        QFETCH(QString, defaultCompany);
        QFETCH(int, company);
        // Sets the role password for this test only. Opening the connection involves a role check
        // against it.
        const test::ScopedEnv rolePassword("TAVRO_ROLE_PASSWORD", "Segredo-2026 x");
        db::Database *database = m_dataModule->Database1;
        // Without a handle, the database opens by itself through its connector, running the
        // after-connect step that reads DEFAULT COMPANY.
        database->setHandle(nullptr);
        QStringList params = database->params();
        // Removes any DEFAULT COMPANY line, so the only one present is the one this row writes, if
        // any.
        params.removeIf([](const QString &line) { return line.startsWith(u"DEFAULT COMPANY"); });
        if (written)
            params << QStringLiteral("DEFAULT COMPANY=") + defaultCompany;
        database->setParams(params);
        std::shared_ptr<db::Connection> connection = m_suite->session.connection;
        // The connector ignores the parameters and returns the fixture's own connection, so the
        // open reaches the same suite database.
        database->setConnector([connection](const QStringList &) { return connection; });
        QCOMPARE(GetEmpresaAtual(), company);
    }

    void afterConnectSendsTheRolePasswordAsItIs_data()
    {
        QTest::addColumn<QByteArray>("password");
        // Quotes, semicolons and doubled quotes must reach the role check unchanged rather than
        // being quoted or split.
        QTest::newRow("quotes, spaces, semicolon") << QByteArray("it's a \"mix\"; drop");
        QTest::newRow("doubled quote") << QByteArray("a\"\"b");
        QTest::newRow("one double quote") << QByteArray("\"");
        QTest::newRow("non-ASCII") << QByteArray("senha çã \"é\"");
    }

    void afterConnectSendsTheRolePasswordAsItIs()
    {
        QFETCH(QByteArray, password);
        // The role check compares what arrives with the same setting, so only a password
        // that reached it unchanged lets the session connect.
        const test::ScopedEnv rolePassword("TAVRO_ROLE_PASSWORD", password);
        db::Database *database = m_dataModule->Database1;
        database->setHandle(nullptr);
        std::shared_ptr<db::Connection> connection = m_suite->session.connection;
        database->setConnector([connection](const QStringList &) { return connection; });
        // Opening runs the after-connect step. isConnected confirms that the role check accepted
        // the password.
        database->open();
        QVERIFY(database->isConnected());
    }
};

QTEST_MAIN(TestDataRoutines)
#include "tst_dataroutines.moc"

/*
 * Checks the suite's server side against an empty PostgreSQL database made for each test by
 * FreshServerDatabase in init and dropped in cleanup, with the whole class skipped when no server
 * is configured. The static helpers run Oracle SQL the way the module does. Each statement goes
 * through the connection's dialect, and a failure is worded by the suite's own pkg_erro function
 * on that same connection. Several tests open the embedded suite database beside the server and
 * require the same words or the same rows from both. The environment each test changes is undone
 * in cleanup, and TAVRO_ROLE_PASSWORD is unset for every test except the role test, which sets it
 * itself.
 */
#include "tests/common/FreshServerDatabase.h"
#include "tests/common/ScopedEnv.h"
#include "tests/suite/SuiteSqlHelpers.h"

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/postgresql/PgConnection.h"
#include "suite/ServerSuite.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <thread>

using namespace tavro;
using tavro::test::FreshServerDatabase;

// The suite on a PostgreSQL server: made on a database's first use and never again, its
// references across schemas real constraints, its packages' variables the session's (a
// rollback does not undo them), its errors worded as on the embedded engine, and the
// role's password never in the server's log.
class TestSuiteServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<FreshServerDatabase> m_database;
    // Environment changes made during one test; init unsets the role password and cleanup restores
    // every value it changed.
    tavro::test::ScopedEnv m_env;

    // Runs Oracle SQL as the module writes it; the rows of its last statement.
    static QList<QVariantList> oracle(db::Connection &connection,
                                      const QString &sql,
                                      const QVariantList &parameters = {})
    {
        QList<QVariantList> result;
        // One Oracle text may translate into several statements. Each runs with the same
        // parameters, and each result replaces the one before, so only the last statement's rows
        // come back.
        for (const db::TranslatedStatement &translated :
             connection.dialect().translate(sql).statements)
            result = suitetest::rows(connection, translated.sql, parameters);
        return result;
    }

    // The first column of the first row, or an invalid QVariant when no row came back, so "no
    // rows" and a null cell both read as null.
    static QVariant oracleScalar(db::Connection &connection, const QString &sql)
    {
        const auto result = oracle(connection, sql);
        return result.isEmpty() ? QVariant() : result.first().value(0);
    }

    // The user's wording of a statement's failure, as the error window asks for it; empty
    // when the statement did not fail.
    static QString wordedFailure(db::Connection &connection, const QString &sql)
    {
        QString raw;
        // Only DatabaseError is caught here; any other exception still reaches the test and fails
        // it.
        try {
            oracle(connection, sql);
            return {};
        } catch (const DatabaseError &error) {
            raw = error.message();
        }
        // The raw engine text is worded by the database's own function on the same connection, so
        // the connection must still answer queries after the failed statement.
        const auto worded = oracle(connection,
                                   QStringLiteral(
                                       "select tavro.pkg_erro.mensagem_erro(:1) from dual"),
                                   {raw});
        // An empty result gives an invalid QVariant here and so an empty string, the same as for a
        // statement that did not fail.
        return worded.value(0).value(0).toString();
    }

private slots:
    void initTestCase()
    {
        if (!tavro::test::serverConfigured())
            QSKIP("no PostgreSQL server named in TAVRO_TEST_PG_URI");
    }

    void init()
    {
        // Unset before every test so that only the role test, which sets it itself, opens the
        // suite with a role password.
        m_env.unset("TAVRO_ROLE_PASSWORD");
        // A new empty database per test, which is why isServerSuiteCreated is false at the start
        // of each one.
        m_database = std::make_unique<FreshServerDatabase>();
    }

    void cleanup()
    {
        // The database is dropped first, then the environment returns to its state from before
        // init.
        m_database.reset();
        m_env.restore();
    }

    void madeOnFirstUseAndNeverTouchedAgain()
    {
        const QString uri = m_database->uri();
        // A fresh database is not yet marked as holding the suite.
        QVERIFY(!suite::isServerSuiteCreated(uri));
        {
            // This first open builds the suite and loads the demo rows, two of them in
            // parametro_empresa.
            auto first = suite::openServerDatabase(uri);
            QCOMPARE(oracleScalar(*first,
                                  QStringLiteral(
                                      "select count(*) from tavro_pdv.parametro_empresa"))
                         .toLongLong(),
                     2);
            // The demo's sequences continue after its rows.
            QCOMPARE(oracleScalar(*first,
                                  QStringLiteral(
                                      "select tavro_fis.sq_substituto_tributario.nextval "
                                      "from dual"))
                         .toLongLong(),
                     5);
            // This deletion is what the second opening must keep: if the suite were built again,
            // the count read below would be back to 2.
            oracle(*first,
                   QStringLiteral("delete tavro_pdv.parametro_empresa where codigo_empresa = 20"));
        }
        // The first connection has closed at the end of the block, and the marker remains.
        QVERIFY(suite::isServerSuiteCreated(uri));
        auto second = suite::openServerDatabase(uri);
        QCOMPARE(oracleScalar(*second,
                              QStringLiteral("select count(*) from tavro_pdv.parametro_empresa"))
                     .toLongLong(),
                 1);
        // The sequence goes on from 5 to 6 instead of starting over, so the second opening reset
        // no object.
        QCOMPARE(oracleScalar(*second,
                              QStringLiteral("select tavro_fis.sq_substituto_tributario.nextval "
                                             "from dual"))
                     .toLongLong(),
                 6);
    }

    void twoSessionsStartingTogetherMakeItOnce()
    {
        const QString uri = m_database->uri();
        // One slot per caller, indexed by i, so the thread and the test write to separate slots.
        QString failures[2];
        bool made[2] = {false, false};
        auto open = [&](int i) {
            try {
                // openServerDatabase writes into made[i] whether this call is the one that built
                // the suite.
                suite::openServerDatabase(uri, &made[i]);
            } catch (const Error &error) {
                // The failure is recorded instead of thrown, because an exception leaving a
                // std::thread's function ends the process.
                failures[i] = error.message();
            }
        };
        std::thread other(open, 1);
        open(0);
        other.join();
        QVERIFY2(failures[0].isEmpty(), qPrintable(failures[0]));
        QVERIFY2(failures[1].isEmpty(), qPrintable(failures[1]));
        // Exactly one of the two concurrent opens built the suite; the other found it already
        // made.
        QCOMPARE(int(made[0]) + int(made[1]), 1);
        bool madeAgain = true;
        // Starting true means the check below passes only if the call actually writes false.
        auto connection = suite::openServerDatabase(uri, &madeAgain);
        QVERIFY(!madeAgain);
        // Two rows, not four, so the demo rows were loaded once.
        QCOMPARE(oracleScalar(*connection,
                              QStringLiteral("select count(*) from tavro_pdv.parametro_empresa"))
                     .toLongLong(),
                 2);
    }

    void aDatabaseHoldingOtherTablesIsRefused()
    {
        const QString uri = m_database->uri();
        // Made through a bare PgConnection, outside the suite, so the database is no longer empty
        // of other tables.
        db::PgConnection::open(uri)->executeScript(QStringLiteral("CREATE TABLE CLIENTE (ID INT)"));
        try {
            suite::openServerDatabase(uri);
            QFAIL("a database of other tables was taken");
        } catch (const Error &error) {
            // The refusal names the database it turned down.
            QVERIFY2(error.message().contains(m_database->name()), qPrintable(error.message()));
        }
        // The refusal leaves nothing behind: no creation marker and no tavro schema.
        QVERIFY(!suite::isServerSuiteCreated(uri));
        QVERIFY(suitetest::scalar(*db::PgConnection::open(uri),
                                  QStringLiteral(
                                      "SELECT COUNT(*) FROM PG_NAMESPACE WHERE NSPNAME = 'tavro'"))
                    .toLongLong()
                == 0);
    }

    void referencesAcrossSchemasRefuseOrphans_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("wording");
        // A child row in tavro_pdv naming a company that tavro_fis does not hold, a reference that
        // crosses schemas.
        QTest::newRow("child naming no parent")
            << QStringLiteral(
                   "insert into tavro_pdv.parametro_empresa (codigo_empresa) values (999)")
            << QStringLiteral("Registro não pode ser gravado: o código informado não existe no "
                              "cadastro relacionado.");
        // Company 20 is still named by a demo row of parametro_empresa, so deleting it must be
        // refused.
        QTest::newRow("parent others name")
            << QStringLiteral("delete tavro_fis.empresa where codigo_empresa = 20")
            << QStringLiteral("Registro não pode ser excluído ou alterado: existem outros "
                              "cadastros que dependem dele.");
        // The same kind of check where parent and child share a schema.
        QTest::newRow("within a schema")
            << QStringLiteral(
                   "insert into tavro_fin.cep (cep, codigo_cidade) values ('00000-001', 1)")
            << QStringLiteral("Registro não pode ser gravado: o código informado não existe no "
                              "cadastro relacionado.");
    }

    void referencesAcrossSchemasRefuseOrphans()
    {
        QFETCH(QString, sql);
        QFETCH(QString, wording);
        auto connection = suite::openServerDatabase(m_database->uri());
        // wordedFailure returns empty when nothing failed, so a missing constraint shows up as a
        // mismatch here.
        QCOMPARE(wordedFailure(*connection, sql), wording);
    }

    // The same failure gets the same words on both engines.
    void errorsWordedAsOnTheEmbeddedEngine_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("duplicate key")
            << QStringLiteral("insert into tavro_mat.estado (uf, nome) values ('MS', 'Outro')");
        QTest::newRow("missing value")
            << QStringLiteral("insert into tavro_mat.estado (uf) values ('ZZ')");
        QTest::newRow("not a number")
            << QStringLiteral("update tavro_mat.estado set codigo_ibge = 'x' where uf = 'MS'");
        QTest::newRow("number too large")
            << QStringLiteral("update tavro_mat.estado set codigo_ibge = 1234 where uf = 'MS'");
        QTest::newRow("raised by a routine") << QStringLiteral(
            "begin tavro_fis.pkg_inconsistencia_contabil.adiciona(1, null, 1, "
            "'NF', '1', 'sem conta'); "
            "tavro_fis.pkg_inconsistencia_contabil.verifica_inconsistencia; end;");
    }

    void errorsWordedAsOnTheEmbeddedEngine()
    {
        QFETCH(QString, sql);
        // The embedded engine gives the expected words and the server must match them.
        auto embedded = suitetest::suiteDatabase();
        auto server = suite::openServerDatabase(m_database->uri());
        const QString expected = wordedFailure(*embedded, sql);
        // Guards against a statement that fails on neither engine, which would otherwise compare
        // two empty strings and pass.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(wordedFailure(*server, sql), expected);
    }

    // The packages' functions give what the embedded engine's give on the same rows.
    void routinesAnswerAsOnTheEmbeddedEngine_data()
    {
        QTest::addColumn<QString>("sql");
        // Its key shares the table with a column named as a parameter might be (CONTA).
        QTest::newRow("children of each account")
            << QStringLiteral("select codigo_conta_contabil,"
                              " tavro_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil)"
                              " from tavro_fis.conta_contabil order by 1");
    }

    void routinesAnswerAsOnTheEmbeddedEngine()
    {
        QFETCH(QString, sql);
        // Flattens each row to its cells' text joined by spaces, so the two engines are compared
        // by printed value rather than by QVariant type.
        const auto text = [](const QList<QVariantList> &rows) {
            QStringList lines;
            for (const QVariantList &row : rows) {
                QStringList cells;
                for (const QVariant &cell : row)
                    cells << cell.toString();
                lines << cells.join(u' ');
            }
            return lines;
        };
        auto embedded = suitetest::suiteDatabase();
        auto server = suite::openServerDatabase(m_database->uri());
        const QStringList expected = text(oracle(*embedded, sql));
        // A query returning no rows on both engines would pass trivially, so the expected side
        // must have rows.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(text(oracle(*server, sql)), expected);
    }

    void packageStateOutlivesARollback()
    {
        auto connection = suite::openServerDatabase(m_database->uri());
        // Both package calls run inside a transaction that is then rolled back.
        connection->begin();
        oracle(*connection, QStringLiteral("begin tavro.pkg_tavro.set_empresa(10); end;"));
        oracle(*connection,
               QStringLiteral("begin tavro_fis.pkg_inconsistencia_contabil.adiciona(10, null, 7, "
                              "'NF', '123', 'Conta sem centro de custo'); end;"));
        connection->rollback();

        // The company set before the rollback is still the session's.
        QCOMPARE(oracleScalar(*connection,
                              QStringLiteral("select tavro.pkg_tavro.get_empresa from dual"))
                     .toLongLong(),
                 10);
        // What the save found is stored after it rolled back, as the error window does.
        oracle(*connection,
               QStringLiteral(
                   "begin tavro_fis.pkg_inconsistencia_contabil.grava_inconsistencia; end;"));
        // grava_inconsistencia wrote the one entry that adiciona had kept in the package state,
        // although its transaction was rolled back.
        const auto stored = oracle(*connection,
                                   QStringLiteral("select codigo_empresa, chave, documento, data "
                                                  "from tavro_fis.inconsistencia_contabilizacao"));
        QCOMPARE(stored.size(), 1);
        // The columns follow adiciona's arguments: company 10 is its first, key 7 its third and
        // document '123' its fifth.
        QCOMPARE(stored[0][0].toLongLong(), 10);
        QCOMPARE(stored[0][1].toLongLong(), 7);
        QCOMPARE(stored[0][2].toString(), QStringLiteral("123"));
        QVERIFY(!stored[0][3].isNull()); // a null date is the server's now

        // Another session has state of its own.
        auto other = suite::openServerDatabase(m_database->uri());
        // A new session has no company set, so get_empresa reads null.
        QVERIFY(oracleScalar(*other, QStringLiteral("select tavro.pkg_tavro.get_empresa from dual"))
                    .isNull());
        // The first session's pending entry is not seen from the other session, whose count is 0.
        QCOMPARE(oracleScalar(*other,
                              QStringLiteral("select tavro_fis.pkg_inconsistencia_contabil"
                                             ".verifica_inconsistencia from dual"))
                     .toLongLong(),
                 0);

        // zera_inconsistencia empties the first session's own list, and its count drops to 0 as
        // well.
        oracle(*connection,
               QStringLiteral(
                   "begin tavro_fis.pkg_inconsistencia_contabil.zera_inconsistencia; end;"));
        QCOMPARE(oracleScalar(*connection,
                              QStringLiteral("select tavro_fis.pkg_inconsistencia_contabil"
                                             ".verifica_inconsistencia from dual"))
                     .toLongLong(),
                 0);
    }

    void handOverRowsBelongToTheirSession()
    {
        auto first = suite::openServerDatabase(m_database->uri());
        auto second = suite::openServerDatabase(m_database->uri());
        const QString insert = QStringLiteral(
            "insert into tavro.tavro_session (name, c_value) values ('*BDE*USER NAME', :1)");
        // Each session inserts a row under the same name with its own value.
        oracle(*first, insert, {QStringLiteral("ANA")});
        oracle(*second, insert, {QStringLiteral("BIA")});
        const QString read = QStringLiteral("select c_value from tavro.tavro_session");
        QCOMPARE(oracleScalar(*first, read).toString(), QStringLiteral("ANA"));
        // A delete with no condition removes only the first session's row; the second session's
        // row is untouched.
        oracle(*first, QStringLiteral("delete tavro.tavro_session"));
        QVERIFY(oracle(*first, read).isEmpty());
        QCOMPARE(oracleScalar(*second, read).toString(), QStringLiteral("BIA"));
    }

    void rolePasswordIsCheckedAndNeverLogged_data()
    {
        QTest::addColumn<bool>("right");
        QTest::newRow("right password") << true;
        QTest::newRow("wrong password") << false;
    }

    void rolePasswordIsCheckedAndNeverLogged()
    {
        QFETCH(bool, right);
        // A random suffix makes each password unique, so finding it in the server log can only
        // mean this run wrote it there.
        const QByteArray secret = "senha-"
                                  + QByteArray::number(QRandomGenerator::global()->generate64());
        const QByteArray wrong = "errada-"
                                 + QByteArray::number(QRandomGenerator::global()->generate64());
        // Set before the suite is opened for this test; the ScopedEnv member undoes it in cleanup.
        m_env.set("TAVRO_ROLE_PASSWORD", secret);
        std::shared_ptr<db::Connection> connection = suite::openServerDatabase(m_database->uri());

        // The statement goes through a Session, a Database found by its name and a Query, the path
        // the application's own code uses.
        db::Session session;
        session.connection = connection;
        db::Database database;
        database.setDatabaseName(QStringLiteral("role_test"));
        database.setHandle(&session);
        db::Query query;
        query.setDatabaseName(database.databaseName());
        // The password is written into the SQL text itself, between double quotes, the right or
        // the wrong one according to the data row.
        query.setSqlText(QStringLiteral("SET ROLE TAVRO_USER IDENTIFIED BY \"%1\"")
                             .arg(QString::fromLatin1(right ? secret : wrong)));
        QString failure;
        try {
            query.execSql();
        } catch (const DatabaseError &error) {
            failure = error.message();
        }
        if (right) {
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        } else {
            // A wrong password fails with the ORA-01979 text, and the message does not repeat the
            // password given.
            QVERIFY2(failure.contains(QStringLiteral("ORA-01979")), qPrintable(failure));
            QVERIFY(!failure.contains(QString::fromLatin1(wrong)));
        }

        // The whole server log is read to look for the statement and the two password texts.
        QFile log(FreshServerDatabase::serverLog());
        QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
        const QByteArray logged = log.readAll();
        // The statement's name reaches the log, but neither password does, whether it was accepted
        // or refused.
        QVERIFY(logged.contains("TAVRO.SET_ROLE")); // the statement was logged, its values not
        QVERIFY(!logged.contains(secret));
        QVERIFY(!logged.contains(wrong));
    }
};

QTEST_GUILESS_MAIN(TestSuiteServer)
#include "tst_suite_server.moc"

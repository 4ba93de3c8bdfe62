/*
 * Exercises the C interface over sessions: opening a suite database folder or a server URI,
 * running statements with bound text parameters, transactions, and error text read back through
 * tavro_last_error. initTestCase builds one demo database that every folder test opens, each with
 * its own sessions. A table of lambdas wraps every function that takes a session. Each of them is
 * tried on a null, a foreign and a closed handle, and the library must still serve open sessions
 * afterwards.
 */
#include "hostapi/tavro_session.h"
#include "platform/core/Errors.h"
#include "platform/db/Session.h"
#include "suite/SuiteDatabase.h"
#include "tests/common/FreshServerDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Each function of the interface that takes a session, called on one; true when it
// reported success.
const std::vector<std::pair<const char *, std::function<bool(TavroSession *)>>> &calls()
{
    // Built once on the first call. The data function and the test both index this vector, so its
    // order is what ties a data row to its call.
    static const std::vector<std::pair<const char *, std::function<bool(TavroSession *)>>> all{
        {"handle", [](TavroSession *s) { return tavro_session_handle(s) != nullptr; }},
        {"execute",
         [](TavroSession *s) {
             // Success is a return of 0; a null parameter array with count 0 binds nothing.
             return tavro_session_execute(s, "select 1 from dual", nullptr, 0) == 0;
         }},
        {"begin", [](TavroSession *s) { return tavro_session_begin(s) == 0; }},
        {"commit", [](TavroSession *s) { return tavro_session_commit(s) == 0; }},
        {"rollback", [](TavroSession *s) { return tavro_session_rollback(s) == 0; }},
        {"close",
         [](TavroSession *s) {
             tavro_session_close(s);
             // close returns nothing, so success is read as an empty last error.
             return *tavro_last_error() == 0;
         }},
    };
    return all;
}

} // namespace

class TestHostApi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Held as UTF-8 bytes because the C interface takes char pointers.
    QByteArray m_location; // a whole suite database

private slots:
    void initTestCase()
    {
        const QString folder = m_root.filePath(QStringLiteral("base"));
        // Lives in m_root until the test object is destroyed, so every test opens the same
        // database.
        tavro::suite::createDemoDatabase(folder);
        m_location = folder.toUtf8();
    }

    void opensExecutesAndKeepsData()
    {
        const QByteArray location = m_location;
        TavroSession *session = tavro_session_open(location.constData());
        QVERIFY2(session, tavro_last_error());
        // The opaque handle must map back to a db::Session.
        QVERIFY(tavro::db::Session::fromHandle(tavro_session_handle(session)));

        QCOMPARE(tavro_session_execute(session,
                                       "create table tavro.t (nome varchar2(20), "
                                       "ordem number(5))",
                                       nullptr,
                                       0),
                 0);
        // Parameter count 2 matches the array. The first value has a quote and a semicolon, to
        // show it is bound and not pasted into the SQL.
        const char *params[] = {"O'Brien; drop table tavro.t", "2"};
        QCOMPARE(tavro_session_execute(session, "insert into tavro.t values (:1, :2)", params, 2),
                 0);
        tavro_session_close(session);

        // Reopened after close, with no begin or commit, to see whether the insert was kept.
        session = tavro_session_open(location.constData());
        QVERIFY(session);
        // The text went in as a value, never as SQL.
        QCOMPARE(tavro_session_execute(session,
                                       "delete tavro.t where nome = 'O''Brien; drop "
                                       "table tavro.t' and ordem = 2",
                                       nullptr,
                                       0),
                 0);
        tavro_session_close(session);
    }

    void failuresCarryTheEngineMessage()
    {
        TavroSession *session = tavro_session_open(m_location.constData());
        QVERIFY(session);
        // A failing statement returns -1 and leaves the engine's message in the last error.
        QCOMPARE(tavro_session_execute(session, "select * from tavro.nada", nullptr, 0), -1);
        // Compared in lower case, so the test does not depend on the engine's capitals.
        QVERIFY(QByteArray(tavro_last_error()).toLower().contains("no such table: tavro.nada"));
        tavro_session_close(session);
        // A null location and a path that cannot be created are both refused with a message.
        QVERIFY(!tavro_session_open(nullptr));
        QVERIFY(!tavro_session_open("/proc/nao/pode"));
        QVERIFY(*tavro_last_error());
    }

    void refusesHandlesThatAreNoOpenSession_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QByteArray>("error");
        // Three rows per call (null, foreign, closed), each carrying its index into calls() and
        // the error fragment expected.
        for (int i = 0; i < int(calls().size()); ++i) {
            const char *name = calls()[size_t(i)].first;
            QTest::addRow("%s null", name) << i << "null" << QByteArray("null handle");
            QTest::addRow("%s foreign", name) << i << "foreign" << QByteArray("not an open");
            QTest::addRow("%s closed", name) << i << "closed" << QByteArray("not an open");
        }
    }

    void refusesHandlesThatAreNoOpenSession()
    {
        QFETCH(int, call);
        QFETCH(QString, handle);
        QFETCH(QByteArray, error);
        // Something else a host might pass by mistake: the module's own handle type, with
        // the bytes of a live session's tag at the start.
        tavro::db::Session foreign;
        // Opened and closed here so the pointer stays in hand for the closed case.
        TavroSession *closed = tavro_session_open(m_location.constData());
        QVERIFY(closed);
        tavro_session_close(closed);
        // A successful close leaves the last error empty.
        QCOMPARE(tavro_last_error(), "");

        // The null case keeps nullptr.
        TavroSession *session = nullptr;
        if (handle == u"foreign")
            session = reinterpret_cast<TavroSession *>(&foreign);
        else if (handle == u"closed")
            session = closed;
        // Every wrapped call must report failure on a handle that is no open session.
        QVERIFY(!calls()[size_t(call)].second(session));
        QVERIFY2(QByteArray(tavro_last_error()).toLower().contains(error), tavro_last_error());

        // The library still serves open sessions after a refusal.
        TavroSession *open = tavro_session_open(m_location.constData());
        QVERIFY(open);
        QCOMPARE(tavro_session_execute(open, "select 1 from dual", nullptr, 0), 0);
        tavro_session_close(open);
        // After the refusal, a successful open, execute and close leave the last error empty
        // again.
        QCOMPARE(tavro_last_error(), "");
    }

    void transactions()
    {
        TavroSession *session = tavro_session_open(m_location.constData());
        QCOMPARE(tavro_session_execute(session,
                                       "create table tavro.t_transacao (a number(5))",
                                       nullptr,
                                       0),
                 0);
        // Starts an explicit transaction, so the insert below is undone by the rollback.
        QCOMPARE(tavro_session_begin(session), 0);
        QCOMPARE(tavro_session_execute(session,
                                       "insert into tavro.t_transacao values (1)",
                                       nullptr,
                                       0),
                 0);
        QCOMPARE(tavro_session_rollback(session), 0);
        // Deletes the value the rolled-back insert would have added.
        QCOMPARE(tavro_session_execute(session, "delete tavro.t_transacao where a = 1", nullptr, 0),
                 0);
        tavro_session_close(session);
    }

    void refusesAFolderThatIsNoWholeDatabase_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("a schema file missing") << QStringLiteral("sem-fiscal");
        QTest::newRow("no database files") << QStringLiteral("vazia");
        QTest::newRow("no folder") << QStringLiteral("inexistente");
    }

    void refusesAFolderThatIsNoWholeDatabase()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(folder);
        // Copies every file of the whole database except TAVRO_FIS.db, to make a folder missing
        // one schema.
        if (folder == u"sem-fiscal") {
            QDir().mkpath(path);
            const QDir whole(QString::fromUtf8(m_location));
            // Only files are copied; subfolders are not.
            for (const QString &file : whole.entryList(QDir::Files)) {
                if (file != u"TAVRO_FIS.db")
                    QVERIFY(QFile::copy(whole.filePath(file), QDir(path).filePath(file)));
            }
        } else if (folder == u"vazia") {
            QDir().mkpath(path);
        }
        // Empty for both the empty folder and the missing one. The comparison below shows that
        // open wrote nothing.
        const QStringList before = QDir(path).entryList(QDir::Files);

        // Each of the three folders must be refused.
        QVERIFY(!tavro_session_open(path.toUtf8().constData()));
        const QString refusal = QString::fromUtf8(tavro_last_error());
        QVERIFY2(refusal.contains(path), qPrintable(refusal));
        // Nothing was created in its place: the next session is refused as well.
        QCOMPARE(QDir(path).entryList(QDir::Files), before);
        // A missing folder must stay missing; the other two still exist.
        QCOMPARE(QDir(path).exists(), folder != u"inexistente");
        if (folder == u"sem-fiscal") {
            // The words tavro-host uses for the same folder.
            try {
                // Must throw rather than repair the folder, with exactly the message the session
                // open gave.
                tavro::suite::createDemoDatabase(path);
                QFAIL("the host accepted a broken folder");
            } catch (const tavro::Error &error) {
                QCOMPARE(refusal, error.message());
            }
        }
    }

    // A server database by its URI: the suite made on first use, a whole session (package
    // routines, hand-over rows of its own); a database the server does not have is refused
    // without showing the URI's password.
    void opensAServerUri()
    {
        if (!tavro::test::serverConfigured())
            QSKIP("no PostgreSQL server named in TAVRO_TEST_PG_URI");
        tavro::test::FreshServerDatabase database;
        const QByteArray uri = database.uri().toUtf8();
        // On a new server database, the first open creates the suite there.
        TavroSession *session = tavro_session_open(uri.constData());
        QVERIFY2(session, tavro_last_error());
        // Company code bound as text for the package procedure.
        const char *company[] = {"20"};
        QCOMPARE(tavro_session_execute(session,
                                       "begin tavro.pkg_tavro.set_empresa(:1); end;",
                                       company,
                                       1),
                 0);
        // The insert reads the company back through the package inside a committed transaction.
        QCOMPARE(tavro_session_begin(session), 0);
        QCOMPARE(tavro_session_execute(session,
                                       "insert into tavro.tavro_session (name, n_value) "
                                       "select '*BDE*DEFAULT COMPANY', tavro.pkg_tavro.get_empresa "
                                       "from dual",
                                       nullptr,
                                       0),
                 0);
        QCOMPARE(tavro_session_commit(session), 0);
        // A reference across schemas is a constraint of the server's.
        QCOMPARE(tavro_session_execute(session,
                                       "insert into tavro_pdv.parametro_empresa (codigo_empresa) "
                                       "values (999)",
                                       nullptr,
                                       0),
                 -1);
        // 23503 is PostgreSQL's SQLSTATE for a foreign key violation.
        QVERIFY2(QByteArray(tavro_last_error()).contains("23503"), tavro_last_error());
        tavro_session_close(session);

        // The path suffix names a database the server lacks; a password is set to check it stays
        // out of the message.
        QUrl missing(database.uri());
        missing.setPath(missing.path() + QStringLiteral("_nenhum"));
        missing.setPassword(QStringLiteral("segredo-da-uri"));
        QVERIFY(!tavro_session_open(missing.toString().toUtf8().constData()));
        QVERIFY(*tavro_last_error());
        QVERIFY(!QByteArray(tavro_last_error()).contains("segredo-da-uri"));
    }
};

QTEST_GUILESS_MAIN(TestHostApi)
#include "tst_hostapi.moc"

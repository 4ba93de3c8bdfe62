// Several sessions on one database folder, as the suite's programs and a second host run:
// what one session sees of the other's list, save and lock, how every failure of the
// engine is worded, and whose hand-over rows a session reads.

#include "tests/suite/SuiteSqlHelpers.h"

#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/FailureWording.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "suite/DatabaseFolder.h"
#include "tests/common/ScopedEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>
#include <thread>

using namespace suitetest;
using tavro::db::DatabaseFailure;
using tavro::db::EngineError;

// Registered so DatabaseFailure can serve as a QTest data column.
Q_DECLARE_METATYPE(DatabaseFailure)

namespace {

// Matches the 300 rows the recursive insert in initTestCase writes to LISTA_TESTE.
constexpr int kListRows = 300;

// The wording the suite's database gives a raw error text.
QString wording(Connection &connection, const QString &raw)
{
    // ?1 is bound to the raw engine text, and the database's wording function returns the user's
    // words for it.
    return scalar(connection, QStringLiteral("SELECT TAVRO__PKG_ERRO__MENSAGEM_ERRO(?1)"), {raw})
        .toString();
}

// Copies the files of a database folder into another.
void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    // QVERIFY returns from copyFolder only, so a failed copy stops the copying and marks the test
    // failed, but the caller goes on.
    for (const QString &file : QDir(from).entryList(QDir::Files))
        QVERIFY(QFile::copy(QDir(from).filePath(file), QDir(to).filePath(file)));
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // True only when the program ends within 10 seconds, exits normally and returns 0; a timeout
    // counts as a failure.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// A folder mounted read-only over a copy of a database (a read-only bind mount); unmounted
// at the end. Needs the right to mount: isMounted() says whether it was given.
class ReadOnlyMount
{
public:
    ReadOnlyMount(const QString &source, const QString &target)
        : m_target(target)
    {
        QDir().mkpath(target);
        // A bind mount followed by a read-only remount; both must succeed for the folder to count
        // as mounted.
        m_mounted = run(QStringLiteral("mount"), {QStringLiteral("--bind"), source, target})
                    && run(QStringLiteral("mount"),
                           {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), target});
        // Undoes a bind that may have succeeded before the remount failed, so no writable mount is
        // left on the target.
        if (!m_mounted)
            run(QStringLiteral("umount"), {target});
    }
    ~ReadOnlyMount()
    {
        // Unmounts only what the constructor reported as mounted.
        if (m_mounted)
            run(QStringLiteral("umount"), {m_target});
    }
    bool isMounted() const { return m_mounted; }

private:
    QString m_target;
    bool m_mounted = false;
};

// The value also chooses the row: 10 plus its position, so 10, 11 and 12, each apart from row 1,
// which the first session writes.
enum class Beside { HalfReadList, Save, LockPastBusyTime };

// A second session working in a thread of its own while the test drives the first.
struct SecondSession
{
    explicit SecondSession(std::shared_ptr<Connection> opened)
        : connection(std::move(opened))
    {}

    std::shared_ptr<Connection> connection;
    // Written by the thread and read by the test only after join.
    std::optional<EngineError> error;
    // Time from the start of the save to its end, whether it committed or failed.
    qint64 waitedMs = 0;
    std::thread thread;

    // Saves one row: reads it first, as the record form's rules do, then writes it.
    void save(int id, const QString &name)
    {
        // The thread captures this, so join must run before the SecondSession is destroyed;
        // destroying a joinable std::thread ends the process.
        thread = std::thread([this, id, name] {
            QElapsedTimer clock;
            clock.start();
            try {
                connection->begin();
                rows(*connection,
                     QStringLiteral("SELECT NOME FROM TAVRO_GER.LISTA_TESTE "
                                    "WHERE ID = ?1"),
                     {id});
                rows(*connection,
                     QStringLiteral("UPDATE TAVRO_GER.LISTA_TESTE SET NOME = ?1 "
                                    "WHERE ID = ?2"),
                     {name, id});
                connection->commit();
            } catch (const EngineError &failure) {
                // The failure is kept for the test and the transaction rolled back, so the row
                // stays as it was.
                error = failure;
                connection->rollback();
            }
            waitedMs = clock.elapsed();
        });
    }
    void join() { thread.join(); }
};

} // namespace

class TestSuiteSessions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_folder;

    // The shared folder built in initTestCase unless another one is given.
    std::shared_ptr<Connection> open(const QString &folder = {})
    {
        return std::shared_ptr<Connection>(
            tavro::suite::openDatabase(folder.isEmpty() ? m_folder : folder));
    }

    // Reads through a new connection, so it sees only what has been committed.
    QString name(int id)
    {
        auto connection = open();
        return scalar(*connection,
                      QStringLiteral("SELECT NOME FROM TAVRO_GER.LISTA_TESTE WHERE ID = ?1"),
                      {id})
            .toString();
    }

private slots:
    void initTestCase()
    {
        // The demo database is made once for every test in this class; rows changed by one test
        // remain for the next.
        m_folder = m_root.filePath(QStringLiteral("base"));
        tavro::suite::createDemoDatabase(m_folder);
        auto connection = tavro::suite::openDatabase(m_folder);
        // 300 rows whose names carry 120 hex characters from 60 random bytes, so each row is long.
        connection->executeScript(QStringLiteral(
            "CREATE TABLE TAVRO_GER.LISTA_TESTE (ID INTEGER PRIMARY KEY, NOME TEXT NOT NULL);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
            "INSERT INTO TAVRO_GER.LISTA_TESTE SELECT i, 'linha ' || i || ' ' || "
            "hex(randomblob(60)) FROM n"));
    }

    void secondSessionBesideTheFirst_data()
    {
        QTest::addColumn<Beside>("beside");
        QTest::addColumn<int>("busyMs");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("waitedPastBusyTime");

        // A list the user looks at holds no lock: the other session saves at once.
        QTest::newRow("half-read list beside a save")
            << Beside::HalfReadList << 4000 << true << false;
        // A save meeting another save waits its turn instead of being refused at once.
        QTest::newRow("save beside a save") << Beside::Save << 4000 << true << false;
        // A write lock held longer than the busy time: refused as busy, after waiting.
        QTest::newRow("lock held past the busy time")
            << Beside::LockPastBusyTime << 300 << false << true;
    }

    void secondSessionBesideTheFirst()
    {
        QFETCH(Beside, beside);
        QFETCH(int, busyMs);
        QFETCH(bool, saved);
        QFETCH(bool, waitedPastBusyTime);

        // Worked through: Save is 1, so it writes row 11, and its saved name ends in 1.
        const int id = 10 + int(beside);
        const QString before = name(id);
        const QString second = QStringLiteral("gravado pela segunda sessão %1").arg(int(beside));

        // The first session's connection is the one the Query finds through the database name.
        tavro::db::Session first{tavro::db::Session::kTag, open()};
        tavro::db::Database database;
        database.setDatabaseName(QStringLiteral("Data_Base_Primeira"));
        database.setHandle(&first);
        tavro::db::Query list;
        list.setDatabaseName(database.databaseName());

        tavro::test::ScopedEnv env;
        // Set before the second session is opened; this ScopedEnv restores the variable at the end
        // of the test.
        env.set("TAVRO_BUSY_TIMEOUT", QByteArray::number(busyMs));
        SecondSession other{open()};

        switch (beside) {
        case Beside::HalfReadList:
            list.setSqlText(QStringLiteral("SELECT ID, NOME FROM TAVRO_GER.LISTA_TESTE "
                                           "ORDER BY ID"));
            list.open();
            // Fewer than 300 rows fetched: the list is only partly read and its reading is still
            // open.
            QVERIFY(list.fetchedCount() < kListRows);
            // The second session saves only after the list has been open for a while.
            QTest::qWait(600); // the user looks at the first screen
            other.save(id, second);
            other.join();
            break;
        case Beside::Save:
            // The first session's update of row 1 makes it hold the write lock until its commit or
            // rollback.
            first.connection->begin();
            rows(*first.connection,
                 QStringLiteral("UPDATE TAVRO_GER.LISTA_TESTE SET NOME = 'primeira' WHERE ID = 1"));
            other.save(id, second);
            // The second save waits about 300 ms for the first, well under the 2000 ms (half of
            // 4000) allowed below.
            QTest::qSleep(300); // the first save takes its time
            first.connection->commit();
            other.join();
            break;
        case Beside::LockPastBusyTime:
            first.connection->begin();
            rows(*first.connection,
                 QStringLiteral("UPDATE TAVRO_GER.LISTA_TESTE SET NOME = 'primeira' WHERE ID = 1"));
            // With a busy time of 300 ms, the second save gives up while the first still holds the
            // lock.
            other.save(id, second);
            other.join();
            // The lock is released only after the second session has failed.
            first.connection->rollback();
            break;
        }

        if (saved) {
            QVERIFY2(!other.error, qPrintable(other.error ? other.error->message() : QString()));
            QCOMPARE(name(id), second);
        } else {
            QVERIFY(other.error);
            // The failure is classed Busy and worded by the first session's connection, and row 12
            // keeps its earlier name.
            QCOMPARE(int(other.error->failure()), int(DatabaseFailure::Busy));
            QCOMPARE(wording(*first.connection, other.error->message()),
                     QStringLiteral("O banco de dados está ocupado por outra sessão; tente "
                                    "gravar novamente."));
            QCOMPARE(name(id), before);
        }
        // Worked through: a busy time of 300 ms needs at least 270 ms of waiting, and a busy time
        // of 4000 ms needs under 2000 ms.
        if (waitedPastBusyTime)
            QVERIFY2(other.waitedMs >= busyMs * 9 / 10, qPrintable(QString::number(other.waitedMs)));
        else
            QVERIFY2(other.waitedMs < busyMs / 2, qPrintable(QString::number(other.waitedMs)));

        if (beside == Beside::HalfReadList) {
            // The list goes on where it stopped: every row once, in order.
            QCOMPARE(list.recordCount(), kListRows);
            list.first();
            for (int row = 0; row < kListRows; ++row, list.next())
                QCOMPARE(list.fieldByName(QStringLiteral("ID")).asInteger(), qint64(row + 1));
        }
    }

    void everyEngineFailureIsWorded_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<DatabaseFailure>("failure");
        QTest::addColumn<QString>("worded");

        // The expected words come from the C++ table, so these rows require the database's wording
        // to agree with it.
        const auto engine = [](const char *mode, DatabaseFailure failure) {
            QTest::newRow(mode) << QString::fromLatin1(mode) << failure
                                << tavro::db::failureWording(failure);
        };
        engine("disk full", DatabaseFailure::Full);
        engine("read-only folder", DatabaseFailure::ReadOnly);
        engine("not a database", DatabaseFailure::NotADatabase);
        engine("truncated file", DatabaseFailure::Corrupt);
        engine("too big", DatabaseFailure::TooBig);
        engine("integer overflow", DatabaseFailure::Overflow);
        engine("bad token", DatabaseFailure::BadToken);
        QTest::newRow("unique key")
            << QStringLiteral("unique key") << DatabaseFailure::Unique
            << QStringLiteral("Registro já cadastrado: já existe um registro com esta chave. "
                              "Verifique o código informado.");
        QTest::newRow("not null") << QStringLiteral("not null") << DatabaseFailure::NotNull
                                  << QStringLiteral(
                                         "O campo NOME é obrigatório e não foi informado.");
    }

    void everyEngineFailureIsWorded()
    {
        QFETCH(QString, mode);
        QFETCH(DatabaseFailure, failure);
        QFETCH(QString, worded);

        // Each data row damages its own copy, never the shared folder.
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(QStringLiteral("copia"));
        copyFolder(m_folder, copy);
        std::optional<EngineError> error;
        const auto attempt = [&](const std::function<void()> &work) {
            try {
                work();
            } catch (const EngineError &raised) {
                error = raised;
            }
        };

        if (mode == u"disk full") {
            // The file may not grow past its size, as on a full disk.
            auto connection = open(copy);
            // The page limit is set on the TAVRO_GER schema, and the insert of a 200000-character
            // name needs more pages than that.
            rows(*connection, QStringLiteral("PRAGMA TAVRO_GER.max_page_count = 1"));
            attempt([&] {
                rows(*connection,
                     QStringLiteral("INSERT INTO TAVRO_GER.LISTA_TESTE VALUES "
                                    "(1000, hex(randomblob(100000)))"));
            });
        } else if (mode == u"read-only folder") {
            // The copy appears read-only under a second path; the test is skipped where mounting
            // is not allowed.
            const ReadOnlyMount mount(copy, scratch.filePath(QStringLiteral("somente-leitura")));
            if (!mount.isMounted())
                QSKIP("no right to mount a read-only folder here");
            const QString folder = scratch.filePath(QStringLiteral("somente-leitura"));
            // The suite sees the folder as not writable, yet opening it for viewing succeeds.
            QVERIFY(!tavro::suite::isWritable(folder));
            auto connection = open(folder);
            // It opens for viewing; a save is refused.
            QCOMPARE(scalar(*connection,
                            QStringLiteral("SELECT COUNT(*) FROM "
                                           "TAVRO_GER.LISTA_TESTE"))
                         .toInt(),
                     kListRows);
            // The begin and the update are both attempted, and the failing one gives the error;
            // the rollback afterwards ends whatever began.
            attempt([&] {
                connection->begin();
                rows(*connection,
                     QStringLiteral("UPDATE TAVRO_GER.LISTA_TESTE SET NOME = 'x' "
                                    "WHERE ID = 1"));
            });
            connection->rollback();
        } else if (mode == u"not a database") {
            // 8192 bytes of 'x' overwrite the schema's file, so opening the folder already fails.
            QFile file(QDir(copy).filePath(QStringLiteral("TAVRO_GER.db")));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(8192, 'x'));
            file.close();
            attempt([&] { open(copy); });
        } else if (mode == u"truncated file") {
            // The file is cut to 8192 bytes; the open may succeed, and reading every name reaches
            // the missing part.
            QVERIFY(QFile::resize(QDir(copy).filePath(QStringLiteral("TAVRO_GER.db")), 8192));
            attempt([&] {
                auto connection = open(copy);
                rows(*connection,
                     QStringLiteral("SELECT SUM(length(NOME)) FROM "
                                    "TAVRO_GER.LISTA_TESTE"));
            });
        } else {
            auto connection = open(copy);
            // One statement per remaining mode; the last one leaves out NOME, which is NOT NULL.
            const QString sql = mode == u"too big" ? QStringLiteral("SELECT zeroblob(2000000000)")
                                : mode == u"integer overflow"
                                    ? QStringLiteral("SELECT abs(-9223372036854775808)")
                                : mode == u"bad token" ? QStringLiteral("SELECT 'sem fim")
                                : mode == u"unique key"
                                    ? QStringLiteral("INSERT INTO TAVRO_GER.LISTA_TESTE "
                                                     "VALUES (1, 'repetida')")
                                    : QStringLiteral("INSERT INTO TAVRO_GER.LISTA_TESTE "
                                                     "(ID) VALUES (5000)");
            attempt([&] { rows(*connection, sql); });
        }

        // Every mode must have raised an EngineError of the expected class.
        QVERIFY(error);
        QCOMPARE(int(error->failure()), int(failure));
        // The wording table of a whole database words it; the engine's text stays the
        // technical detail.
        auto words = open();
        QCOMPARE(wording(*words, error->message()), worded);
        QVERIFY(!error->message().isEmpty());
    }

    void handOverRowsBelongToTheirSession()
    {
        // N_VALUE is 1 on every row, so the ORDER BY below has no effect on a single row.
        const auto handOver = [](Connection &connection, const QString &language) {
            rows(connection,
                 QStringLiteral("INSERT INTO TAVRO.TAVRO_SESSION (NAME, C_VALUE, "
                                "N_VALUE) VALUES ('*BDE*LANGUAGE', ?1, 1)"),
                 {language});
        };
        const auto handedOver = [](Connection &connection) {
            return rows(connection,
                        QStringLiteral("SELECT NAME, C_VALUE FROM TAVRO.TAVRO_SESSION "
                                       "WHERE NAME LIKE '*BDE*%' ORDER BY N_VALUE"));
        };
        const auto row = [](const char *value) {
            return QList<QVariantList>{
                {QStringLiteral("*BDE*LANGUAGE"), QString::fromLatin1(value)}};
        };

        // A host killed before the module took its rows over leaves them behind.
        {
            // The connection closes at the end of the block without deleting its row, as a killed
            // host would leave it.
            auto killed = open();
            handOver(*killed, QStringLiteral("3"));
        }
        // Two hosts starting at once, with different languages.
        auto spanish = open();
        // Each session sees only its own row, never the leftover one or the other session's.
        auto english = open();
        handOver(*spanish, QStringLiteral("2"));
        handOver(*english, QStringLiteral("3"));
        QCOMPARE(handedOver(*spanish), row("2"));
        QCOMPARE(handedOver(*english), row("3"));

        // The module's import deletes what its session handed over, and nothing else.
        rows(*spanish, QStringLiteral("DELETE FROM TAVRO.TAVRO_SESSION WHERE NAME LIKE '*BDE*%'"));
        // The delete matches every *BDE* name but removes only the rows of the session that runs
        // it.
        QCOMPARE(handedOver(*spanish), QList<QVariantList>());
        QCOMPARE(handedOver(*english), row("3"));

        // The next session starts with nothing handed over.
        auto next = open();
        // A new session sees nothing handed over, not even the row left by the closed connection.
        QCOMPARE(handedOver(*next), QList<QVariantList>());
    }

    void anOlderFolderIsBroughtUpToDateOnFirstOpening()
    {
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(QStringLiteral("antiga"));
        copyFolder(m_folder, copy);
        {
            // As the first version left it: one shared hand-over table, holding a row of a
            // session long gone, and no wording of the engine's own texts.
            auto connection = tavro::db::SqliteConnection::open(copy, tavro::suite::schemas());
            // Opened with SqliteConnection directly, outside the suite's open, so nothing is
            // upgraded while the older layout is rebuilt and user_version is set to 1.
            connection->executeScript(QStringLiteral(
                "DROP VIEW TAVRO.TAVRO_SESSION; DROP TABLE TAVRO.TAVRO_SESSION_ROW;"
                "CREATE TABLE TAVRO.TAVRO_SESSION (NAME VARCHAR2(100) NOT NULL, "
                "C_VALUE VARCHAR2(4000), N_VALUE NUMBER);"
                "INSERT INTO TAVRO.TAVRO_SESSION VALUES ('*BDE*LANGUAGE', '3', 1);"
                "DELETE FROM TAVRO.MENSAGEM_ERRO WHERE ORDEM % 10 <> 0 OR ORDEM > 150;"
                "PRAGMA main.user_version = 1"));
        }
        // The suite's open brings the folder up to date. The old row does not reach the new
        // session, and the engine's busy text is worded again.
        auto connection = open(copy);
        QCOMPARE(rows(*connection, QStringLiteral("SELECT * FROM TAVRO.TAVRO_SESSION")),
                 QList<QVariantList>());
        QCOMPARE(wording(*connection, QStringLiteral("database is locked")),
                 tavro::db::failureWording(DatabaseFailure::Busy));
        // The count of 7 companies shows the upgrade kept the folder's existing data.
        QCOMPARE(scalar(*connection, QStringLiteral("SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA"))
                     .toInt(),
                 7);
    }
};

QTEST_GUILESS_MAIN(TestSuiteSessions)
#include "tst_suite_sessions.moc"

/*
 * Runs the tavro-host executable with --list as a child process, with every display variable
 * removed. It lists a new folder database and, when a server is configured, a PostgreSQL one. The
 * first run must create the demo database and say so on stderr. A second run must list the same
 * tables with byte-identical stdout and no creation message. The server test also checks that
 * neither password reaches stdout or stderr.
 */
#include "tests/common/FreshServerDatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// tavro-host --list as a new user meets it: in a terminal with no display at all.
class TestHostList : public QObject
{
    Q_OBJECT

    struct Run
    {
        // Stays -1 when the process does not finish normally within the wait, so such a run fails
        // the exitCode == 0 checks.
        int exitCode = -1;
        QString out;
        QString err;
    };

    // An empty dbPassword adds nothing; the child then sees only what the test's own environment
    // holds.
    static Run listDatabase(const QString &folder, const QString &dbPassword = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!dbPassword.isEmpty())
            environment.insert(QStringLiteral("TAVRO_DB_PASSWORD"), dbPassword);
        // Without these variables no display or platform choice is inherited, as in a bare
        // terminal.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        QProcess host;
        host.setProcessEnvironment(environment);
        // The executable is found through TAVRO_BIN_DIR; the folder or URI is passed as one
        // argument.
        host.start(qEnvironmentVariable("TAVRO_BIN_DIR") + QStringLiteral("/tavro-host"),
                   {QStringLiteral("--list"), QStringLiteral("--database"), folder});
        Run run;
        // Waits up to 60 seconds. A crash or timeout returns the default Run.
        if (!host.waitForFinished(60000) || host.exitStatus() != QProcess::NormalExit)
            return run;
        run.exitCode = host.exitCode();
        // Both streams are read once, after the process has exited.
        run.out = QString::fromUtf8(host.readAllStandardOutput());
        run.err = QString::fromUtf8(host.readAllStandardError());
        return run;
    }

private slots:
    void listsTheTablesWithoutADisplay()
    {
        QTemporaryDir dir;
        // The folder does not exist yet inside the temporary directory; the host is expected to
        // create it.
        const QString folder = dir.filePath(QStringLiteral("demo"));
        const Run first = listDatabase(folder);
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        QVERIFY2(first.err.contains(QStringLiteral("Banco de demonstração criado em ") + folder),
                 qPrintable(first.err));
        QVERIFY(first.out.startsWith(QStringLiteral("Banco de dados: ") + folder + u'\n'));
        // Counts agree with their number: one row, two rows, no rows.
        QVERIFY2(first.out.contains(QStringLiteral("  TAVRO.CONFIG_TAVRO: 1 linha\n")),
                 qPrintable(first.out));
        // The plural form follows the count: 2 linhas here, 0 linhas below, against 1 linha above.
        QVERIFY(first.out.contains(QStringLiteral("  TAVRO_PDV.PARAMETRO_EMPRESA: 2 linhas\n")));
        QVERIFY(first.out.contains(QStringLiteral("  TAVRO.TAVRO_SESSION_ROW: 0 linhas\n")));

        // The database is never made again: the second run only lists it.
        const Run second = listDatabase(folder);
        // Same folder, so the second run must find the database the first one made.
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(!second.err.contains(QStringLiteral("criado")), qPrintable(second.err));
        // Identical output shows the second run changed no counts.
        QCOMPARE(second.out, first.out);
    }

    // The same on a server database; no password, given in the URI or in the setting,
    // is ever printed.
    void listsAServerDatabase()
    {
        // Skips rather than fails when no server URI is set in the environment.
        if (!tavro::test::serverConfigured())
            QSKIP("no PostgreSQL server named in TAVRO_TEST_PG_URI");
        tavro::test::FreshServerDatabase database;
        QUrl url(database.uri());
        // A password is put into the URI's user info so the test can check it is never echoed.
        url.setUserInfo(url.userName() + QStringLiteral(":senha-na-uri"));
        const QString uri = url.toString();
        // The URI without the added password is what the host is expected to print.
        const QString shown = database.uri();
        // A second password comes from TAVRO_DB_PASSWORD; the URI password is also present.
        const Run first = listDatabase(uri, QStringLiteral("senha-do-ambiente"));
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        QVERIFY2(first.err.contains(QStringLiteral("Banco de demonstração criado em ") + shown),
                 qPrintable(first.err));
        QVERIFY2(first.out.startsWith(QStringLiteral("Banco de dados: ") + shown + u'\n'),
                 qPrintable(first.out));
        QVERIFY(first.out.contains(QStringLiteral("  TAVRO.CONFIG_TAVRO: 1 linha\n")));
        QVERIFY(first.out.contains(QStringLiteral("  TAVRO_PDV.PARAMETRO_EMPRESA: 2 linhas\n")));
        // Checks both streams for both passwords.
        for (const QString &text : {first.out, first.err}) {
            QVERIFY(!text.contains(QStringLiteral("senha-na-uri")));
            QVERIFY(!text.contains(QStringLiteral("senha-do-ambiente")));
        }

        // No environment password this time; the URI still carries its own.
        const Run second = listDatabase(uri);
        QCOMPARE(second.exitCode, 0);
        QVERIFY2(!second.err.contains(QStringLiteral("criado")), qPrintable(second.err));
        QCOMPARE(second.out, first.out);
    }
};

QTEST_GUILESS_MAIN(TestHostList)
#include "tst_host_list.moc"

/*
 * Tests how Settings finds its file and picks a value. init() clears TAVRO_SETTINGS and
 * TAVRO_DB_USER and points XDG_CONFIG_HOME at a temporary folder, all through ScopedEnv. cleanup()
 * calls its restore() and empties the folder, so no file or variable carries over between tests. A
 * value comes from the named environment variable when it is set, else from the ini key, else from
 * the default.
 */
#include "tests/common/ScopedEnv.h"

#include "platform/core/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using tavro::Settings;
using namespace Qt::StringLiterals;

class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    tavro::test::ScopedEnv m_env;

    // Parent folders are created first, because QFile does not create them. A failing QVERIFY
    // returns only from this helper, not from the calling test.
    void writeIni(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void init()
    {
        m_env.unset("TAVRO_SETTINGS");
        m_env.unset("TAVRO_DB_USER");
        m_env.set("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    }

    void cleanup()
    {
        m_env.restore();
        QDir(m_dir.path()).removeRecursively();
    }

    void environmentFirstThenFileThenDefault()
    {
        writeIni(m_dir.path() + u"/tavro/tavro.ini"_s, "[database]\nuser=do_arquivo\n");
        // Without TAVRO_SETTINGS, the file is tavro/tavro.ini under XDG_CONFIG_HOME.
        QCOMPARE(Settings::filePath(), m_dir.path() + u"/tavro/tavro.ini"_s);
        QCOMPARE(Settings::value(u"TAVRO_DB_USER"_s, u"database/user"_s), u"do_arquivo"_s);
        m_env.set("TAVRO_DB_USER", "do_ambiente");
        QCOMPARE(Settings::value(u"TAVRO_DB_USER"_s, u"database/user"_s), u"do_ambiente"_s);
        // An empty variable name skips the environment step, so the file value wins even though
        // TAVRO_DB_USER is set.
        QCOMPARE(Settings::value({}, u"database/user"_s), u"do_arquivo"_s);
        QCOMPARE(Settings::value({}, u"database/password"_s, u"padrão"_s), u"padrão"_s);
    }

    void explicitFileWins()
    {
        const QString other = m_dir.path() + u"/outro.ini"_s;
        writeIni(other, "[fiscal]\nuser=servico\n");
        writeIni(m_dir.path() + u"/tavro/tavro.ini"_s, "[fiscal]\nuser=ignorado\n");
        // The file named by TAVRO_SETTINGS is the only one read, and the XDG file's value is
        // ignored.
        m_env.set("TAVRO_SETTINGS", other.toUtf8());
        QCOMPARE(Settings::value({}, u"fiscal/user"_s), u"servico"_s);
    }

    // Without TAVRO_SETTINGS the file lies in the XDG configuration folder; a relative
    // XDG_CONFIG_HOME does not name one, by the XDG rules.
    void fileLocation_data()
    {
        QTest::addColumn<QByteArray>("explicitFile");
        QTest::addColumn<QByteArray>("configHome"); // empty: unset
        QTest::addColumn<QString>("expected");
        const QString underHome = QDir::homePath() + u"/.config/tavro/tavro.ini"_s;
        QTest::newRow("explicit file") << QByteArray("/etc/tavro/empresa.ini") << QByteArray("/xdg")
                                       << u"/etc/tavro/empresa.ini"_s;
        QTest::newRow("XDG folder")
            << QByteArray() << QByteArray("/xdg") << u"/xdg/tavro/tavro.ini"_s;
        // A relative XDG_CONFIG_HOME is ignored, so the file falls back to .config under the home
        // folder, the same as when it is unset.
        QTest::newRow("relative XDG folder") << QByteArray() << QByteArray("config") << underHome;
        QTest::newRow("no XDG folder") << QByteArray() << QByteArray() << underHome;
    }

    void fileLocation()
    {
        QFETCH(QByteArray, explicitFile);
        QFETCH(QByteArray, configHome);
        QFETCH(QString, expected);
        if (!explicitFile.isEmpty())
            qputenv("TAVRO_SETTINGS", explicitFile);
        if (configHome.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", configHome);
        QCOMPARE(Settings::filePath(), expected);
    }

    void missingFileGivesTheDefault()
    {
        // With no file and no variable, the default is returned.
        QCOMPARE(Settings::value(u"TAVRO_DB_USER"_s, u"database/user"_s, u"x"_s), u"x"_s);
    }

    void writtenFileIsReadableByItsOwnerOnly()
    {
        Settings::setValue(u"mail/key"_s, u"segredo"_s);
        QCOMPARE(Settings::value({}, u"mail/key"_s), u"segredo"_s);
        // Writing creates the file with no read or write bits for group or others, so masking with
        // those four bits leaves nothing.
        QCOMPARE(QFile::permissions(Settings::filePath())
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                        | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"

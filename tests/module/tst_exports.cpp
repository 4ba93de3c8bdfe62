// Drives the built module only as a host would: loaded by file name, through its three
// exports and the host C interface.

#include "platform/db/sqlite/OracleFunctions.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/host/tavro_session.h"
#include "platform/ui/MessageService.h"
#include "suite/SuiteDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

class TestExports : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    TavroSession *m_session = nullptr;
    void *m_module = nullptr;
    void (*DBSync)(void *, void *, void *) = nullptr;
    void (*ex_empresa)(void *, int) = nullptr;
    void (*LibExit)() = nullptr;
    const char *(*LastError)() = nullptr;

    void execute(const char *sql, std::vector<const char *> params = {})
    {
        QVERIFY2(tavro_session_execute(m_session, sql, params.data(), int(params.size())) == 0,
                 tavro_last_error());
    }

    int countHandOverRows()
    {
        auto reader = tavro::suite::openDatabase(m_dir.path());
        auto statement = reader->prepare(QStringLiteral(
            "SELECT COUNT(*) FROM TAVRO.TAVRO_SESSION WHERE NAME LIKE '*BDE*%'"));
        statement->step();
        return int(statement->value(0).toLongLong());
    }

    QWidget *companyWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"F_Empresa" && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        tavro::suite::install();
        tavro::suite::createDemoDatabase(m_dir.path());
        m_session = tavro_session_open(m_dir.path().toUtf8().constData());
        QVERIFY2(m_session, tavro_last_error());
        const QByteArray path = qgetenv("TAVRO_BIN_DIR") + "/libempresa.so";
        m_module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(m_module, dlerror());
        DBSync = reinterpret_cast<decltype(DBSync)>(dlsym(m_module, "DBSync"));
        ex_empresa = reinterpret_cast<decltype(ex_empresa)>(dlsym(m_module, "ex_empresa"));
        LibExit = reinterpret_cast<decltype(LibExit)>(dlsym(m_module, "LibExit"));
        LastError = reinterpret_cast<decltype(LastError)>(dlsym(m_module, "LastError"));
        QVERIFY(DBSync && ex_empresa && LibExit && LastError);
        QCOMPARE(LastError(), ""); // the load routine
    }

    void cleanupTestCase()
    {
        if (m_module)
            dlclose(m_module);
        tavro_session_close(m_session);
    }

    void refusesAHandleThatIsNoSession()
    {
        int notASession = 0;
        DBSync(nullptr, &notASession, nullptr);
        QVERIFY(*LastError());
    }

    void syncTakesTheHandOverRows()
    {
        execute("insert into tavro.tavro_session (name, c_value, n_value) values (:1, :2, :3)",
                {"*BDE*LANGUAGE", "3", "1"});
        execute("insert into tavro.tavro_session (name, c_value, n_value) values (:1, :2, :3)",
                {"*BDE*DEFAULT COMPANY", "5", "2"});
        QCOMPARE(countHandOverRows(), 2);
        DBSync(nullptr, tavro_session_handle(m_session), nullptr);
        QCOMPARE(LastError(), "");
        QCOMPARE(countHandOverRows(), 0);
    }

    void modalWindowRefusedWhenClocksDisagree()
    {
        tavro::db::setServerClock([] { return QDateTime::currentDateTime().addSecs(4 * 3600); });
        QStringList messages;
        tavro::ui::ScopedMessageHook hook([&](const tavro::ui::MessageRequest &request) {
            messages << request.text;
            return tavro::ui::MessageReply{};
        });
        ex_empresa(nullptr, 0x101); // only the low byte is the modal flag
        tavro::db::setServerClock({});
        QCOMPARE(LastError(), "");
        QCOMPARE(messages.size(), 1);
        QVERIFY(!companyWindow());
    }

    void nonModalWindowStaysOpen()
    {
        ex_empresa(nullptr, 0x100);
        QCOMPARE(LastError(), "");
        QWidget *window = companyWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Empresa"));
        LibExit();
        QCOMPARE(LastError(), "");
        QVERIFY(companyWindow());
        window->close();
    }
};

QTEST_MAIN(TestExports)
#include "tst_exports.moc"

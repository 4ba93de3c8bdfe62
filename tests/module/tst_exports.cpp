// Drives the built module only as a host would: loaded by file name, through its three
// exports and the host C interface. Ending the module is tst_exports_exit's: it cannot be
// undone within a process.

#include "tests/module/ModuleHost.h"

#include "platform/db/sqlite/OracleFunctions.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include "platform/ui/MessageService.h"

class TestExports : public QObject
{
    Q_OBJECT

private:
    ModuleHost m_host;

    void execute(const char *sql, std::vector<const char *> params = {})
    {
        QVERIFY2(tavro_session_execute(m_host.session(), sql, params.data(), int(params.size()))
                     == 0,
                 tavro_last_error());
    }

    int countHandOverRows()
    {
        auto reader = tavro::suite::openDatabase(m_host.folder());
        // Another session sees no hand-over rows through the view: the table behind it
        // holds every session's.
        auto statement = reader->prepare(QStringLiteral(
            "SELECT COUNT(*) FROM TAVRO.TAVRO_SESSION_ROW WHERE NAME LIKE '*BDE*%'"));
        statement->step();
        return int(statement->value(0).toLongLong());
    }

private slots:
    void initTestCase() { m_host.load(); }

    void refusesAHandleThatIsNoSession()
    {
        int notASession = 0;
        m_host.DBSync(nullptr, &notASession, nullptr);
        QVERIFY(*m_host.LastError());
    }

    void syncTakesTheHandOverRows()
    {
        execute("insert into tavro.tavro_session (name, c_value, n_value) values (:1, :2, :3)",
                {"*BDE*LANGUAGE", "3", "1"});
        execute("insert into tavro.tavro_session (name, c_value, n_value) values (:1, :2, :3)",
                {"*BDE*DEFAULT COMPANY", "5", "2"});
        QCOMPARE(countHandOverRows(), 2);
        m_host.sync();
        QCOMPARE(m_host.LastError(), "");
        QCOMPARE(countHandOverRows(), 0);
    }

    void modalWindowRefusedWhenClocksDisagree()
    {
        // The server's clock is read through the session a host hands over first.
        m_host.sync();
        QCOMPARE(m_host.LastError(), "");
        tavro::db::setServerClock([] { return QDateTime::currentDateTime().addSecs(4 * 3600); });
        QStringList messages;
        tavro::ui::ScopedMessageHook hook([&](const tavro::ui::MessageRequest &request) {
            messages << request.text;
            return tavro::ui::MessageReply{};
        });
        m_host.ex_empresa(nullptr, 0x101); // only the low byte is the modal flag
        tavro::db::setServerClock({});
        QCOMPARE(m_host.LastError(), "");
        QCOMPARE(messages.size(), 1);
        QVERIFY(!ModuleHost::companyWindow());
    }
};

QTEST_MAIN(TestExports)
#include "tst_exports.moc"

/*
 * Tests the module's entry points inside this process, against a live session from
 * HostSessionFixture. init() builds a fresh fixture and loads the module before each test, and
 * cleanup() ends it with ModuleLibExit before dropping the fixture, so every test starts from an
 * empty session table and newly created shared objects. Tests write hand-over rows, call
 * ModuleDBSync with the fixture's handle, then inspect DataModule_Library, F_Erro and the forms
 * ModuleExEmpresa opens. A repeating QTimer closes modal windows, so that a modal ModuleExEmpresa
 * call can return.
 */
#include "tests/module/HostSessionFixture.h"

#include "company/TF_Empresa.h"
#include "lookup/TF_PesquisaGlobal.h"
#include "module/core/Globals.h"
#include "module/core/ModuleApplication.h"
#include "module/core/TDataModule_Library.h"
#include "module/entry/ModuleLifecycle.h"
#include "module/error/TF_Erro.h"
#include "platform/core/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageService.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace tavro;

class TestLifecycle : public QObject
{
    Q_OBJECT

private:
    // Recreated in each init() and reset only after ModuleLibExit in cleanup(), so the module
    // always ends while its session still exists.
    std::unique_ptr<HostSessionFixture> m_suite;

    // Inserts each pair into TAVRO.TAVRO_SESSION with the name prefixed by "*BDE*" and N_VALUE
    // numbered in list order, so the first row gets 1 and the second gets 2.
    void writeHandOver(const QList<QPair<QString, QString>> &rows)
    {
        int order = 0;
        for (const auto &[name, value] : rows) {
            auto statement = m_suite->query(QStringLiteral(
                "INSERT INTO TAVRO.TAVRO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:1, :2, :3)"));
            statement->bind(1, QStringLiteral("*BDE*") + name);
            statement->bind(2, value);
            statement->bind(3, ++order);
            statement->step();
        }
    }

    // Closes the modal window that opens next; returns how many it closed.
    std::shared_ptr<int> closeModalWindows()
    {
        // The count is shared so the caller can read it after this helper returns, while the
        // lambda holds its own copy.
        auto closed = std::make_shared<int>(0);
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [closed, timer] {
            // Fires every 10 ms. It rejects only a TF_Empresa modal and then deletes its own
            // timer, so at most one window is closed. If no form opens, the timer keeps running
            // and the count stays 0.
            if (QWidget *modal = QApplication::activeModalWidget()) {
                if (qobject_cast<TF_Empresa *>(modal)) {
                    ++*closed;
                    static_cast<QDialog *>(modal)->reject();
                    timer->deleteLater();
                }
            }
        });
        timer->start(10);
        return closed;
    }

private slots:
    void init()
    {
        // The fixture must exist before ModuleLoad, because the load creates Database1 and the
        // other shared objects that the tests read.
        m_suite = std::make_unique<HostSessionFixture>();
        ModuleLoad();
    }

    void cleanup()
    {
        ModuleLibExit();
        m_suite.reset();
        // Drops the fixed clock set by serverTimeCheck, so it cannot carry over into the next
        // test.
        ModuleApplication::setLocalClock({});
    }

    void loadCreatesTheSharedObjectsHidden()
    {
        QVERIFY(F_PesquisaGlobal && F_PesquisaGlobal2 && F_PesquisaGlobal5
                && F_PesquisaGlobal5Report && F_Erro && DataModule_Library);
        QVERIFY(!F_Erro->isVisible());
        QCOMPARE(DataModule_Library->Database1->databaseName(), QStringLiteral("Data_Base"));
        // The shared forms are children of the module's owner object, not of the host.
        QCOMPARE(F_PesquisaGlobal->parent(), ModuleApplication::instance().owner());
    }

    // LANGUAGE accepts only 1 to 3, after trimming blanks (" 3 " gives 3). A missing, empty,
    // non-numeric, zero, negative or too-high value falls back to 1.
    void languageFromHandOver_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("language");
        QTest::newRow("english") << "3" << true << 3;
        QTest::newRow("spanish") << "2" << true << 2;
        QTest::newRow("missing") << "" << false << 1;
        QTest::newRow("empty") << "" << true << 1;
        QTest::newRow("not a number") << "inglês" << true << 1;
        QTest::newRow("blanks around") << " 3 " << true << 3;
        QTest::newRow("zero") << "0" << true << 1;
        QTest::newRow("negative") << "-2" << true << 1;
        QTest::newRow("above the last") << "4" << true << 1;
    }

    void languageFromHandOver()
    {
        QFETCH(QString, value);
        QFETCH(bool, written);
        QFETCH(int, language);
        if (written)
            writeHandOver({{QStringLiteral("LANGUAGE"), value},
                           {QStringLiteral("DEFAULT COMPANY"), QStringLiteral("5")}});
        // Sets 2 before the sync, so a fallback to 1 can be told apart from the language simply
        // being left as it was.
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(2);
        ModuleDBSync(m_suite->handle());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), language);
        QVERIFY(ModuleApplication::instance().hasHandle());
        // The other hand-over rows become Database1 parameters by name, e.g. DEFAULT COMPANY=5.
        if (written)
            QCOMPARE(DataModule_Library->Database1->param(QStringLiteral("DEFAULT COMPANY")),
                     QStringLiteral("5"));
    }

    void secondSyncFindsNoHandOverRows()
    {
        writeHandOver({{QStringLiteral("LANGUAGE"), QStringLiteral("3")}});
        ModuleDBSync(m_suite->handle());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 3);
        // The first sync consumed the rows, so this sync finds none. It clears the parameters and
        // falls back to language 1 instead of keeping 3.
        ModuleDBSync(m_suite->handle());
        QVERIFY(DataModule_Library->Database1->params().isEmpty());
        QCOMPARE(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    }

    void syncStopsAtAFailingStep()
    {
        // Without the view, the hand-over import throws. The preset parameter below shows that
        // sync stops there instead of going on to replace the parameters.
        m_suite->exec(QStringLiteral("DROP VIEW TAVRO.TAVRO_SESSION"));
        DataModule_Library->Database1->setParams({QStringLiteral("LANGUAGE=2")});
        QVERIFY_THROWS_EXCEPTION(tavro::Error, ModuleDBSync(m_suite->handle()));
        // Steps after the failing import were not performed.
        QCOMPARE(DataModule_Library->Database1->params(), QStringList{QStringLiteral("LANGUAGE=2")});
    }

    // The allowed gap is three hours either way, inclusive. One second beyond it refuses to open
    // the form.
    void serverTimeCheck_data()
    {
        QTest::addColumn<int>("serverMinusLocalSeconds");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same time") << 0 << true;
        QTest::newRow("exactly 3 hours ahead") << 3 * 3600 << true;
        QTest::newRow("exactly 3 hours behind") << -3 * 3600 << true;
        QTest::newRow("3 hours and a second ahead") << 3 * 3600 + 1 << false;
        QTest::newRow("3 hours and a second behind") << -3 * 3600 - 1 << false;
    }

    void serverTimeCheck()
    {
        QFETCH(int, serverMinusLocalSeconds);
        QFETCH(bool, opens);
        ModuleDBSync(m_suite->handle());
        // A fixed local time makes the server offset exact to the second.
        const QDateTime local(QDate(2026, 12, 15), QTime(12, 0, 0));
        ModuleApplication::setLocalClock([local] { return local; });
        m_suite->setServerClock(local.addSecs(serverMinusLocalSeconds));
        QStringList warnings;
        ui::ScopedMessageHook hook([&](const ui::MessageRequest &request) {
            warnings << request.text;
            return ui::MessageReply{};
        });
        // When the check passes, the form opens modally and the timer closes it (count 1). When it
        // fails, only the warning is shown and the count stays 0.
        auto closed = closeModalWindows();
        ModuleExEmpresa(true);
        QCOMPARE(*closed, opens ? 1 : 0);
        QCOMPARE(warnings,
                 opens ? QStringList()
                       : QStringList{QStringLiteral(
                           "Data/hora do servidor é muito diferente do computador local.")});
        // Whether the form was closed or refused, no TF_Empresa is left under the owner.
        QVERIFY(ModuleApplication::instance().owner()->findChildren<TF_Empresa *>().isEmpty());
    }

    // The host gets the export's error; the user sees it in the message window.
    void serverTimeFailureReachesTheUser()
    {
        ModuleDBSync(m_suite->handle());
        // Every server clock read now fails with this text, so the time check itself throws.
        m_suite->breakServerClock(
            QStringLiteral("ORA-03113: end-of-file on communication channel"));
        QStringList windows;
        QString technical;
        auto *timer = new QTimer(this);
        // Records each modal window's objectName together with F_Erro's technical text at that
        // moment, then rejects the window. This shows the error window was the only modal and that
        // it held the same text the caller gets.
        connect(timer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            windows << modal->objectName();
            technical = F_Erro->sMensagemTecnica;
            static_cast<QDialog *>(modal)->reject();
        });
        timer->start(10);
        QString failure;
        try {
            // After being shown to the user, the failure still reaches the caller as a
            // tavro::Error.
            ModuleExEmpresa(true);
        } catch (const tavro::Error &error) {
            failure = error.message();
        }
        // Deleted here, before the locals the lambda captures by reference go out of scope.
        delete timer;
        QVERIFY2(failure.contains(u"ORA-03113"), qPrintable(failure));
        QCOMPARE(windows, QStringList{QStringLiteral("F_Erro")});
        QCOMPARE(technical, failure);
        QVERIFY(ModuleApplication::instance().owner()->findChildren<TF_Empresa *>().isEmpty());
    }

    void nonModalSkipsTheCheckAndOutlivesLibExit()
    {
        ModuleDBSync(m_suite->handle());
        // The local clock is far from the server's. The non-modal open still succeeds, because it
        // does not run the time check.
        ModuleApplication::setLocalClock([] { return QDateTime(QDate(2000, 1, 1), QTime()); });
        ModuleExEmpresa(false);
        // QPointer turns null if the form is deleted, so checking it after LibExit shows the form
        // outlived the module's shared objects.
        QPointer<TF_Empresa> form = ModuleApplication::instance().owner()->findChild<TF_Empresa *>();
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Empresa"));
        ModuleLibExit();
        QVERIFY(!F_PesquisaGlobal && !F_PesquisaGlobal2 && !F_PesquisaGlobal5
                && !F_PesquisaGlobal5Report && !F_Erro && !DataModule_Library);
        QVERIFY(form);
        // The test owns the surviving form and deletes it. Reloading the module gives cleanup()'s
        // LibExit a loaded module to end.
        delete form;
        ModuleLoad(); // for cleanup
    }
};

QTEST_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"

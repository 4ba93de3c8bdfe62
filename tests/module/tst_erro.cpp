/*
 * Exercises F_Erro's Translate, which shows a database error's wording in a modal window, or, for
 * the accounting message, lists the inconsistencies in their own window and empties both the table
 * and the package list. Each test builds a fresh fixture session in init, loads the module and
 * binds it to that session, and cleanup ends the module before the session goes. Translate only
 * returns once its windows have closed. So a ModalAnswerer, created before the call, polls for
 * each modal window, records its object name and closes it. runSql, addPending and
 * storedInconsistencies prepare and inspect the database around these calls.
 */
#include "tests/common/ScopedEnv.h"
#include "tests/module/HostSessionFixture.h"

#include "framework/TF_ProcessarContabilizacaoInconsistencia.h"
#include "module/core/Globals.h"
#include "module/core/ModuleApplication.h"
#include "module/entry/ModuleLifecycle.h"
#include "module/error/TF_Erro.h"
#include "platform/core/Errors.h"
#include "platform/db/FailureWording.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tavro;
using namespace Qt::StringLiterals;

namespace {

// Every accounting-path test hands this message to Translate. With it, Translate opens the
// inconsistency listing instead of F_Erro when there are entries to list.
const QString accountingError
    = u"ORA-20100: CTB_ONLINE - Contabilização com inconsistência(s). Verifique o relatório."_s;

// Answers every modal window that opens while it lives: notes its name and runs answer,
// which must close it.
class ModalAnswerer : public QObject
{
public:
    using Answer = std::function<void(QWidget *)>;

    // The timer ticks inside whatever modal loop is running, because such loops keep processing
    // events. An answer that leaves its window open would see it again on the next tick and note
    // its name once more, so seen would no longer match the expected list.
    explicit ModalAnswerer(Answer answer)
        : m_answer(std::move(answer))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                seen << modal->objectName();
                m_answer(modal);
            }
        });
        // Polling starts at construction, so the answerer must exist before the call that opens
        // windows. It stops when the object and its timer are destroyed.
        m_timer.start(10);
    }

    // Object names in the order the windows showed, compared whole by the tests.
    QStringList seen;

private:
    Answer m_answer;
    QTimer m_timer;
};

// Runs a statement through db::Query under the database name Data_Base, the same route the guarded
// check in handlerErrorsReachTheirWindow takes, instead of through the fixture's exec.
void runSql(const QString &sql)
{
    db::Query query;
    query.setDatabaseName(u"Data_Base"_s);
    query.setSqlText(sql);
    query.execSql();
}

} // namespace

class TestErro : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and dropped in cleanup, so no test sees another test's rows or session
    // state.
    std::unique_ptr<HostSessionFixture> m_suite;

    // step moves onto the single result row before column 0 is read.
    int storedInconsistencies()
    {
        auto statement = m_suite->query(
            u"SELECT COUNT(*) FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"_s);
        statement->step();
        return statement->value(0).toInt();
    }

    // Adds count entries keyed 1 to count, so 2 adds keys 1 and 2 and 0 adds nothing. They reach
    // the table only when GRAVA_INCONSISTENCIA stores the package's list.
    void addPending(int count)
    {
        for (int i = 1; i <= count; ++i)
            runSql(u"BEGIN TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA(1, NULL, %1, "
                   "'NF Saída', '0001', 'Conta sem contrapartida'); END;"_s.arg(i));
    }

    // Closes an inconsistency window with its Sair button, noting how many rows it listed.
    ModalAnswerer::Answer closeListing(int *rows)
    {
        // Captures the pointer, not the value, so rows must outlive the answerer. It stays -1 when
        // no listing window opened.
        return [rows](QWidget *modal) {
            // The listing's record count is read before Sair closes the window.
            if (auto *form = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(modal)) {
                *rows = form->Q_Inconsistencia->recordCount();
                form->B_Sair()->click();
            } else {
                // Any other modal window is rejected so the test never hangs on it. The cast
                // assumes every such window is a QDialog.
                static_cast<QDialog *>(modal)->reject();
            }
        };
    }

private slots:
    void init()
    {
        // Order matters: the fixture's session must exist before ModuleDBSync binds the loaded
        // module to its handle.
        m_suite = std::make_unique<HostSessionFixture>();
        ModuleLoad();
        ModuleDBSync(m_suite->handle());
    }

    void cleanup()
    {
        // The module is ended before the fixture it was bound to is destroyed.
        ModuleLibExit();
        m_suite.reset();
    }

    // Each row gives the raw message, the text F_Erro must show and whether Return or the button
    // closes it. In the procedure row only the first line's text after its code is shown: Empresa
    // bloqueada, with the ORA-06512 line dropped.
    void normalPathShowsTheDatabaseWording_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("wording");
        QTest::addColumn<bool>("closeWithEnter");
        QTest::newRow("known error")
            << u"UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA"_s
            << u"Registro já cadastrado: já existe um registro com esta chave. Verifique o "
               "código informado."_s
            << false;
        QTest::newRow("raised by a procedure")
            << u"ORA-20001: Empresa bloqueada\nORA-06512: at line 4"_s << u"Empresa bloqueada"_s
            << true;
        QTest::newRow("marker in small letters") << u"ORA-20100: ctb_online - conta inexistente"_s
                                                 << u"ctb_online - conta inexistente"_s << true;
        QTest::newRow("unknown text") << u"Falha qualquer"_s << u"Falha qualquer"_s << false;
        // The engine's own texts, in Portuguese; the raw text stays the technical detail.
        QTest::newRow("engine busy")
            << u"database is locked"_s
            << u"O banco de dados está ocupado por outra sessão; tente gravar novamente."_s
            << false;
        // The expected text comes from failureWording itself, so this row follows whatever that
        // function gives for a full database.
        QTest::newRow("engine disk full") << u"database or disk is full"_s
                                          << db::failureWording(db::DatabaseFailure::Full) << false;
        // toPlainText returns the markup unchanged, which shows it is displayed as text and not
        // rendered.
        QTest::newRow("markup stays text") << u"<b>Falha</b> &amp; <i>grave</i>"_s
                                           << u"<b>Falha</b> &amp; <i>grave</i>"_s << false;
    }

    void normalPathShowsTheDatabaseWording()
    {
        QFETCH(QString, message);
        QFETCH(QString, wording);
        QFETCH(bool, closeWithEnter);
        addPending(1); // must stay pending: this is no accounting error
        QString shown;
        bool activeWhenShown = false;
        // Runs inside F_Erro's modal loop, so the memo is read while that window is still showing.
        ModalAnswerer answerer([&](QWidget *modal) {
            shown = F_Erro->Memo1()->toPlainText();
            if (closeWithEnter) {
                // Waiting for activation makes sure the Return key reaches this window's focused
                // widget. The flag is asserted afterwards, so a failed wait is reported instead of
                // passing silently.
                activeWhenShown = QTest::qWaitForWindowActive(modal);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else {
                F_Erro->SpeedButton1()->click();
            }
            if (modal->isVisible()) // the key failed: do not hang
                static_cast<QDialog *>(modal)->reject();
        });

        // Translate returns only after the window has closed, so every check below looks at the
        // closed window and at what the answerer recorded.
        F_Erro->Translate(nullptr, message);

        QCOMPARE(answerer.seen, QStringList{u"F_Erro"_s});
        QCOMPARE(shown, wording);
        QCOMPARE(F_Erro->sMensagemTecnica, message);
        // Both ways of closing, Return and SpeedButton1, must leave the dialog accepted.
        QCOMPARE(F_Erro->result(), int(QDialog::Accepted));
        QVERIFY(!F_Erro->isVisible());
        if (closeWithEnter)
            QVERIFY(activeWhenShown);
        // Storing after Translate writes the one pending entry, which proves the normal path left
        // the package's list alone.
        runSql(u"BEGIN TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;"_s);
        QCOMPARE(storedInconsistencies(), 1);
    }

    // pending entries sit in the package's list, leftInTable adds a stored row directly, and
    // listed is the row count the listing must show; zero means no window opens at all. The
    // left-over row shows that the listing also covers rows already in the table.
    void accountingPathListsAndEmptiesTheInconsistencies_data()
    {
        QTest::addColumn<int>("pending");
        QTest::addColumn<bool>("leftInTable");
        QTest::addColumn<int>("listed");
        QTest::newRow("none found") << 0 << false << 0;
        QTest::newRow("two found") << 2 << false << 2;
        QTest::newRow("one left over in the table") << 0 << true << 1;
    }

    void accountingPathListsAndEmptiesTheInconsistencies()
    {
        QFETCH(int, pending);
        QFETCH(bool, leftInTable);
        QFETCH(int, listed);
        addPending(pending);
        if (leftInTable)
            m_suite->exec(
                u"INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, "
                "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (1, '2026-01-02 00:00:00', "
                "7, 'NF', '7', 'antiga')"_s);
        // A prior value proves the accounting path leaves sMensagemTecnica untouched, as checked
        // below.
        F_Erro->sMensagemTecnica = u"anterior"_s;
        int rows = -1;
        ModalAnswerer answerer(closeListing(&rows));

        F_Erro->Translate(nullptr, accountingError);

        // With nothing to list, Translate opens no window at all.
        const QStringList expected = listed
                                         ? QStringList{u"F_ProcessarContabilizacaoInconsistencia"_s}
                                         : QStringList();
        QCOMPARE(answerer.seen, expected);
        if (listed)
            QCOMPARE(rows, listed);
        QCOMPARE(F_Erro->sMensagemTecnica, u"anterior"_s);
        // Both the listed entries and the older left-over row are gone.
        QCOMPARE(storedInconsistencies(), 0);
        // The package's list was reset too: storing again writes nothing.
        runSql(u"BEGIN TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;"_s);
        QCOMPARE(storedInconsistencies(), 0);
        // No listing window survives as a child of the module's owner object once Translate
        // returns.
        QVERIFY(ModuleApplication::instance()
                    .owner()
                    ->findChildren<TF_ProcessarContabilizacaoInconsistencia *>()
                    .isEmpty());
    }

    void accountingPathCleansUpWhenTheWindowFails()
    {
        addPending(2);
        // Sets the session's company so the listing has a company line to read before the table
        // behind it is renamed.
        runSql(u"BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(1); END;"_s);
        // The window's company line can no longer be read.
        m_suite->exec(u"ALTER TABLE TAVRO_FIS.EMPRESA RENAME TO EMPRESA_X"_s);
        QString shown;
        // Whatever modal window shows, the memo is read. F_Erro is closed with its button and any
        // other window is rejected.
        ModalAnswerer answerer([&shown](QWidget *modal) {
            shown = F_Erro->Memo1()->toPlainText();
            if (modal == F_Erro)
                F_Erro->SpeedButton1()->click();
            else
                static_cast<QDialog *>(modal)->reject();
        });

        F_Erro->Translate(nullptr, accountingError);

        // The failure is told in the message window instead of being lost.
        QCOMPARE(answerer.seen, QStringList{u"F_Erro"_s});
        // The technical text keeps the raw failure, which names the renamed EMPRESA table;
        // QVERIFY2 prints it if the check fails.
        QVERIFY2(F_Erro->sMensagemTecnica.contains(u"EMPRESA"_s),
                 qPrintable(F_Erro->sMensagemTecnica));
        // The user sees the module's wording for a missing table, not the raw text.
        QCOMPARE(shown, u"Tabela ou visão inexistente no banco de dados."_s);
        // Even when the window fails, the table and the package list are both emptied and no
        // listing window is left behind.
        QCOMPARE(storedInconsistencies(), 0);
        runSql(u"BEGIN TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA; END;"_s);
        QCOMPARE(storedInconsistencies(), 0);
        QVERIFY(ModuleApplication::instance()
                    .owner()
                    ->findChildren<TF_ProcessarContabilizacaoInconsistencia *>()
                    .isEmpty());
    }

    // An error raised while the window shows another one (its modal loop runs events)
    // waits for the user to close the first, then takes its own turn.
    void errorRaisedWhileShowingWaitsItsTurn_data()
    {
        // second is raised from inside the first window. windows lists every modal window in order
        // and texts lists every text F_Erro showed. When second is the accounting message only one
        // F_Erro text appears, since the listing takes the second turn.
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("another message")
            << u"Falha seguinte"_s << QStringList{u"F_Erro"_s, u"F_Erro"_s}
            << QStringList{u"Empresa bloqueada"_s, u"Falha seguinte"_s};
        QTest::newRow("accounting check")
            << accountingError
            << QStringList{u"F_Erro"_s, u"F_ProcessarContabilizacaoInconsistencia"_s}
            << QStringList{u"Empresa bloqueada"_s};
    }

    void errorRaisedWhileShowingWaitsItsTurn()
    {
        QFETCH(QString, second);
        QFETCH(QStringList, windows);
        QFETCH(QStringList, texts);
        addPending(1);
        QStringList shown;
        QString shownAfterSecond;
        int rows = -1;
        ModalAnswerer answerer([&](QWidget *modal) {
            if (modal != F_Erro) {
                closeListing (&rows)(modal);
                return;
            }
            shown << F_Erro->Memo1()->toPlainText();
            // Only the first showing raises the second error, so the second turn is simply closed.
            if (shown.size() == 1) {
                // Returns at once: the error is kept for later.
                F_Erro->Translate(nullptr, second);
                // The memo still holds the first text, proving the second error did not replace
                // it.
                shownAfterSecond = F_Erro->Memo1()->toPlainText();
                QVERIFY(F_Erro->isVisible());
            }
            // Closing the first window lets the held error take its own turn, which calls this
            // answer again.
            F_Erro->SpeedButton1()->click();
        });

        F_Erro->Translate(nullptr, u"ORA-20001: Empresa bloqueada"_s);

        QCOMPARE(answerer.seen, windows);
        QCOMPARE(shown, texts);
        QCOMPARE(shownAfterSecond, u"Empresa bloqueada"_s);
        // Every turn has ended, so no modal window is left active.
        QVERIFY(!QApplication::activeModalWidget());
        // Nothing is left waiting: the next error shows alone.
        answerer.seen.clear();
        F_Erro->Translate(nullptr, u"Falha final"_s);
        QCOMPARE(answerer.seen, QStringList{u"F_Erro"_s});
    }

    // Another session holds the database past the busy time: the wording cannot be read
    // either, and the module words the failure itself.
    void aWordingBlockedByTheFailureItselfIsTheModules()
    {
        if (test::onServer())
            QSKIP("the embedded engine's file lock; the server waits on rows instead");
        // A separate demo database in a temporary folder, so an exclusive lock on it leaves the
        // fixture's database alone.
        QTemporaryDir root;
        const QString folder = root.filePath(u"base"_s);
        suite::createDemoDatabase(folder);
        test::ScopedEnv env;
        env.set("TAVRO_BUSY_TIMEOUT", "200");
        db::Session session;
        session.connection = std::shared_ptr<db::Connection>(suite::openDatabase(folder));
        // Binds the module to this session so its wording lookup runs against the database that
        // will be locked.
        ModuleDBSync(&session);
        auto other = suite::openDatabase(folder);
        // A second connection holds an exclusive transaction, so the module's own read of the
        // wording fails as busy.
        other->executeScript(u"BEGIN EXCLUSIVE"_s);

        QString shown;
        ModalAnswerer answerer([&shown](QWidget *) {
            shown = F_Erro->Memo1()->toPlainText();
            F_Erro->SpeedButton1()->click();
        });
        F_Erro->Translate(nullptr, u"database is locked"_s);
        // The lock is released, and the module is bound again to the fixture's session before the
        // local session goes out of scope at the end of the function.
        other->executeScript(u"ROLLBACK"_s);
        ModuleDBSync(m_suite->handle());

        QCOMPARE(answerer.seen, QStringList{u"F_Erro"_s});
        // The shown text is failureWording's busy text, while the raw message stays the technical
        // detail.
        QCOMPARE(shown, db::failureWording(db::DatabaseFailure::Busy));
        QCOMPARE(F_Erro->sMensagemTecnica, u"database is locked"_s);
    }

    void withoutTheWordingTheRawTextIsShown()
    {
        // With the wording table gone no lookup can succeed, so the raw message must be shown
        // unchanged.
        m_suite->exec(u"DROP TABLE TAVRO.MENSAGEM_ERRO"_s);
        QString shown;
        ModalAnswerer answerer([&shown](QWidget *) {
            shown = F_Erro->Memo1()->toPlainText();
            F_Erro->SpeedButton1()->click();
        });
        F_Erro->Translate(nullptr, u"ORA-03113: end-of-file on communication channel"_s);
        QCOMPARE(answerer.seen, QStringList{u"F_Erro"_s});
        QCOMPARE(shown, u"ORA-03113: end-of-file on communication channel"_s);
    }

    void copiesTheTechnicalInformation_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("copied");
        // The copy lists each shown line followed by CRLF, then a blank line, then the technical
        // header and the raw message. An empty shown text still counts as one empty line, giving
        // three CRLFs in a row counting the header's own.
        QTest::newRow("empty user message")
            << u"Falha SEM TEXTO 42"_s
            << u"****** Mensagem Exibida ******\r\n\r\n\r\n****** Mensagem Técnica ******\r\n"
               "Falha SEM TEXTO 42\r\n"_s;
        QTest::newRow("user message of two lines")
            << u"Falha DUAS LINHAS"_s
            << u"****** Mensagem Exibida ******\r\nPrimeira linha\r\nsegunda linha\r\n\r\n"
               "****** Mensagem Técnica ******\r\nFalha DUAS LINHAS\r\n"_s;
    }

    void copiesTheTechnicalInformation()
    {
        QFETCH(QString, message);
        QFETCH(QString, copied);
        // An empty wording is an empty group: the table holds no empty text, as Oracle
        // stores none.
        m_suite->exec(u"INSERT INTO TAVRO.MENSAGEM_ERRO (ORDEM, PADRAO, MENSAGEM) VALUES "
                      "(1, 'SEM TEXTO()', '\\1');"
                      "INSERT INTO TAVRO.MENSAGEM_ERRO (ORDEM, PADRAO, MENSAGEM) VALUES "
                      "(2, 'DUAS LINHAS', 'Primeira linha\nsegunda linha')"_s);
        // Cleared first so that a text left by an earlier test cannot pass the comparison.
        QGuiApplication::clipboard()->clear();
        ModalAnswerer answerer([](QWidget *) {
            // The copy action is triggered while the window is open, before the button closes it.
            F_Erro->Copiarinformaestcnicas1()->trigger();
            F_Erro->SpeedButton1()->click();
        });

        F_Erro->Translate(nullptr, message);

        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    }

    // Errors thrown by handlers travel through the guard to the window DBSync bound.
    void handlerErrorsReachTheirWindow_data()
    {
        // Kind 0 throws Abort and opens nothing. Kind 1 throws a DatabaseError that F_Erro shows.
        // Kind 2 runs the inconsistency check as a query, which opens the listing.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("silent abort") << 0 << QStringList();
        QTest::newRow("database error") << 1 << QStringList{u"F_Erro"_s};
        QTest::newRow("accounting check")
            << 2 << QStringList{u"F_ProcessarContabilizacaoInconsistencia"_s};
    }

    void handlerErrorsReachTheirWindow()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, windows);
        // Only the accounting kind needs a pending entry, which gives the check something to
        // report.
        addPending(kind == 2 ? 1 : 0);
        int rows = -1;
        ModalAnswerer answerer([&](QWidget *modal) {
            if (modal == F_Erro)
                F_Erro->SpeedButton1()->click();
            else
                closeListing (&rows)(modal);
        });
        // runGuarded takes what the lambda throws and returns false for all three kinds.
        const bool ok = ui::runGuarded([kind] {
            if (kind == 0)
                throw tavro::Abort();
            if (kind == 1)
                throw tavro::DatabaseError(u"UNIQUE constraint failed: EMPRESA.SIGLA"_s);
            db::Query check;
            check.setDatabaseName(u"Data_Base"_s);
            check.setSqlText(u"select TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL."
                             "VERIFICA_INCONSISTENCIA x from dual"_s);
            check.open();
        });
        QVERIFY(!ok);
        // A window put off to a posted event opens, and is answered, while those events run.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(answerer.seen, windows);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestErro)
#include "tst_erro.moc"

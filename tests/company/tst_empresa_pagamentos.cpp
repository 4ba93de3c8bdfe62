/*
 * Tests the payments and receipts dialog of the company record form. It has eight rows, each with
 * a code edit and a description bound to the company list's data source, plus a lookup button.
 * Helpers find the dialog under the list once its record form is made, put company 2 in edit with
 * the eight accounts cleared and show the dialog over it, type into a code edit as a user does,
 * and answer the modal lookup through ModalAnswers. The checks cover the layout and focus, the
 * description filled on leaving an edit, the check run by "&OK", closing and Esc, the F3 and
 * button lookups, and a full edit saved to the database. The information boxes and errors shown
 * are read back from m_messages and m_errors.
 */
#include "tests/company/EmpresaTestCase.h"
#include "tests/framework/ModalAnswers.h"

#include "company/TF_EmpresaDetalhe.h"
#include "company/dialogs/TF_EmpresaDetalhePagamentoRecebimento.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "platform/db/Field.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBText.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Object name of the dialog, used both by findChild and as the key that ModalAnswers answers it
// under.
const QString kDialog = u"F_EmpresaDetalhePagamentoRecebimento"_s;

// The accounts of the demo charts the tests use: 4201001 "Juros Pagos" and 3201001 "Juros
// Recebidos" are in both charts (keys 50 and 126, 38 and 121), 4201002 "Multas Pagas" in
// the first only, 4101002 "Energia Elétrica" is inactive.
const QString kSecondChartDescribed = u"UPDATE TAVRO_FIS.CONTA_CONTABIL"
                                      " SET DESCRICAO = 'Juros Pagos GO'"
                                      " WHERE CODIGO_CONTA_CONTABIL = 126;"_s;
// Marks key 50 inactive. Joined after kSecondChartDescribed, this leaves 4201001 active only in
// the second chart, described "Juros Pagos GO". Both statements end with ';' so they can be run as
// one script.
const QString kFirstChartInactive = u"UPDATE TAVRO_FIS.CONTA_CONTABIL SET ATIVA = 0"
                                    " WHERE CODIGO_CONTA_CONTABIL = 50;"_s;

} // namespace

// Each test gets a fresh fixture from init and drops it in cleanup.
class TestEmpresaPagamentos : public EmpresaTestCase
{
    Q_OBJECT

private:
    // The record form, and with it the dialog, are made on first need, so recordForm is called
    // before searching the list's children.
    TF_EmpresaDetalhePagamentoRecebimento *dialog()
    {
        m_fx->recordForm(); // the list makes its record form, and the dialog, on first need
        auto *found = m_fx->list->findChild<TF_EmpresaDetalhePagamentoRecebimento *>(kDialog);
        // The lambda lets QVERIFY report the failure in a function that returns a pointer; callers
        // get null when the dialog is missing.
        [&] { QVERIFY(found); }();
        return found;
    }

    // Rows 1 to 8 map to DBEdit1 to DBEdit8; rows 1–4 are payments and 5–8 receipts.
    tavro::widgets::DBEdit *codeEdit(int row)
    {
        return dialog()->findChild<tavro::widgets::DBEdit *>(u"DBEdit%1"_s.arg(row));
    }

    // A field of the list's company query, the query the dialog's edits and descriptions are bound
    // to.
    tavro::db::Field &column(const QString &name) { return m_fx->empresa().fieldByName(name); }

    // Company 2 in edit with its eight accounts empty, the dialog shown over it.
    void showDialogOnCompany()
    {
        // Company 2 is put in edit before its fields are cleared, because the fields are only
        // written in edit.
        showListAt(2);
        m_fx->empresa().edit();
        // The columns are taken from each edit's dataField, so the cleared columns are the ones
        // the rows are bound to.
        for (int row = 1; row <= 8; ++row)
            column(codeEdit(row)->dataField()).clear();
        dialog()->show();
        // The window must be exposed before the focus checks and key clicks that follow.
        QVERIFY(QTest::qWaitForWindowExposed(dialog()));
    }

    // Types text into the row's code edit as a user does, replacing what it holds.
    void type(int row, const QString &text)
    {
        tavro::widgets::DBEdit *edit = codeEdit(row);
        // Select-all then Backspace empties the edit first. An empty text leaves the edit empty,
        // which is how rows are cleared.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    // The shared lookup dialog for the life of the test.
    static auto withLookupDialog()
    {
        // Sets the shared lookup pointer. The guard deletes it and nulls the pointer when
        // destroyed, so callers must keep the returned guard in a named variable for the whole
        // test.
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
        return qScopeGuard([] {
            delete F_PesquisaGlobal2;
            F_PesquisaGlobal2 = nullptr;
        });
    }

    // Answers the lookup: searches the description, counts the rows offered and takes the
    // first, or cancels.
    static ModalAnswers::Answer searchAndPick(const QString &search, bool pick, int *offered)
    {
        // Captures by copy; the offered pointer must outlive the modal lookup. Return in the
        // search line runs the search, and the row count is taken before Return picks the current
        // row or Escape cancels.
        return [=](QWidget *lookup) {
            auto *grid = lookup->findChild<QTableView *>(u"DBGrid1"_s);
            auto *line = lookup->findChild<QLineEdit *>(u"Word_Search"_s);
            QTest::keyClicks(line, search);
            QTest::keyClick(line, Qt::Key_Return);
            *offered = grid->model()->rowCount();
            QTest::keyClick(grid, pick ? Qt::Key_Return : Qt::Key_Escape);
        };
    }

private slots:
    void init() { setUpCompanyTest(); }
    void cleanup() { tearDownCompanyTest(); }

    void strip()
    {
        // The window title is checked before the dialog is shown.
        TF_EmpresaDetalhePagamentoRecebimento *form = dialog();
        QCOMPARE(form->windowTitle(), u"Pagamentos/Recebimentos"_s);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // The size, button texts and visibility are checked while shown, since hidden widgets
        // report isVisible false.
        QCOMPARE(form->size(), QSize(476, 277));
        QVERIFY(form->B_OK()->isVisible());
        QCOMPARE(form->B_OK()->text(), u"&OK"_s);
        // Cancel is both hidden and disabled, so "&OK" is the only button of the dialog.
        QVERIFY(!form->B_Cancela()->isVisible());
        QVERIFY(!form->B_Cancela()->isEnabled());
        // GroupBox1 holds the payment rows and GroupBox2 the receipt rows.
        QCOMPARE(form->findChild<QGroupBox *>(u"GroupBox1"_s)->title(), u"Pagamentos"_s);
        QCOMPARE(form->findChild<QGroupBox *>(u"GroupBox2"_s)->title(), u"Recebimentos"_s);
        form->hide();
    }

    // Each row: its label, its code edit and description on the list's company data
    // source, its lookup button; Tab goes from one row's edit to the next.
    void rows_data()
    {
        // Row number, 1 to 8, giving the names DBEdit, DBText and Label with that suffix.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("description");
        // Labels repeat between payments and receipts, so rows are told apart by number and
        // column.
        QTest::newRow("1") << 1 << u"Acréscimo 1"_s << u"PAGAMENTO_ACRESCIMO1"_s
                           << u"b_pgto_acres1"_s << u"DESCRICAO_PGTO_ACRES1"_s;
        QTest::newRow("2") << 2 << u"Acréscimo 2"_s << u"PAGAMENTO_ACRESCIMO2"_s
                           << u"b_pgto_acres2"_s << u"DESCRICAO_PGTO_ACRES2"_s;
        QTest::newRow("3") << 3 << u"Desconto 1"_s << u"PAGAMENTO_DESCONTO1"_s << u"b_pgto_desc1"_s
                           << u"DESCRICAO_PGTO_DESC1"_s;
        QTest::newRow("4") << 4 << u"Desconto 2"_s << u"PAGAMENTO_DESCONTO2"_s << u"b_pgto_desc2"_s
                           << u"DESCRICAO_PGTO_DESC2"_s;
        QTest::newRow("5") << 5 << u"Acréscimo 1"_s << u"RECEBIMENTO_ACRESCIMO1"_s
                           << u"b_rec_acres1"_s << u"DESCRICAO_REC_ACRES1"_s;
        QTest::newRow("6") << 6 << u"Acréscimo 2"_s << u"RECEBIMENTO_ACRESCIMO2"_s
                           << u"b_rec_acres2"_s << u"DESCRICAO_REC_ACRES2"_s;
        QTest::newRow("7") << 7 << u"Desconto 1"_s << u"RECEBIMENTO_DESCONTO1"_s << u"b_rec_desc1"_s
                           << u"DESCRICAO_REC_DESC1"_s;
        QTest::newRow("8") << 8 << u"Desconto 2"_s << u"RECEBIMENTO_DESCONTO2"_s << u"b_rec_desc2"_s
                           << u"DESCRICAO_REC_DESC2"_s;
    }

    void rows()
    {
        QFETCH(int, row);
        QFETCH(QString, label);
        QFETCH(QString, code);
        QFETCH(QString, button);
        QFETCH(QString, description);
        TF_EmpresaDetalhePagamentoRecebimento *form = dialog();
        tavro::widgets::DBEdit *edit = codeEdit(row);
        auto *text = form->findChild<tavro::widgets::DBText *>(u"DBText%1"_s.arg(row));
        auto *lookup = form->findChild<QToolButton *>(button);
        QVERIFY(edit && text && lookup);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QCOMPARE(form->findChild<QLabel *>(u"Label%1"_s.arg(row))->text(), label);
        QCOMPARE(edit->dataField(), code);
        QCOMPARE(text->dataField(), description);
        // Edit and description both read the list's DS_Empresa, so they follow the list's current
        // company.
        QCOMPARE(edit->dataSource(), m_fx->list->DS_Empresa);
        QCOMPARE(text->dataSource(), m_fx->list->DS_Empresa);
        QCOMPARE(edit->width(), 50);
        QCOMPARE(lookup->size(), QSize(21, 21));
        QVERIFY(!lookup->icon().isNull());
        QVERIFY(lookup->autoRaise());
        // The company's own value is shown.
        showListAt(1);
        QCOMPARE(edit->text(), column(code).displayText());
        // Row 8 is the last edit, so it has no next one to tab into.
        if (row < 8) {
            // Keyboard focus and Tab need the dialog to be the active window.
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form));
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Tab);
            QCOMPARE(form->focusWidget(), codeEdit(row + 1));
        }
        form->hide();
    }

    // The dialog opens with the focus in the first account.
    void focusOnShow()
    {
        showDialogOnCompany();
        // Company 2 was just put in edit, so the cancel below leaves it unchanged.
        QCOMPARE(dialog()->focusWidget(), codeEdit(1));
        m_fx->empresa().cancel();
        dialog()->hide();
    }

    // Leaving an edit describes the number typed as the company list describes it: the
    // active account with that number, lowest key first; anything else empties it.
    void leavingDescribes_data()
    {
        // SQL run before the dialog opens; it adds or changes accounts.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        // Expected code after leaving; null for an emptied edit.
        QTest::addColumn<QVariant>("stored");
        // Expected description; an empty string stands for a null description.
        QTest::addColumn<QString>("described");

        QTest::newRow("active") << QString() << 1 << u"4201002"_s << QVariant(4201002)
                                << u"Multas Pagas"_s;
        QTest::newRow("inactive") << QString() << 2 << u"4101002"_s << QVariant(4101002)
                                  << QString();
        QTest::newRow("unknown") << QString() << 5 << u"999"_s << QVariant(999) << QString();
        QTest::newRow("empty") << QString() << 8 << QString() << QVariant() << QString();
        // 9876543210 is above 2147483647, so the code is built as a 64-bit QVariant and compared
        // as long long.
        QTest::newRow("ten digits")
            << u"INSERT INTO TAVRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA,"
               " CONTA, CLASSIFICACAO, DESCRICAO, NIVEL, ATIVA)"
               " VALUES (900, 1, 9876543210, '9.8.76.543.210', 'Acréscimos Diversos', 5, 1)"_s
            << 3 << u"9876543210"_s << QVariant(Q_INT64_C(9876543210)) << u"Acréscimos Diversos"_s;
        // Both charts hold 4201001 active. The description comes from key 50 ("Juros Pagos"), not
        // from key 126 ("Juros Pagos GO").
        QTest::newRow("active in both charts: the lowest key")
            << kSecondChartDescribed << 4 << u"4201001"_s << QVariant(4201001) << u"Juros Pagos"_s;
        // With key 50 inactive, key 126's description is taken.
        QTest::newRow("inactive in one chart, active in the other")
            << kSecondChartDescribed + kFirstChartInactive << 6 << u"4201001"_s << QVariant(4201001)
            << u"Juros Pagos GO"_s;
    }

    void leavingDescribes()
    {
        QFETCH(QString, setup);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, described);
        if (!setup.isEmpty())
            m_fx->db.exec(setup);
        showDialogOnCompany();
        tavro::widgets::DBEdit *edit = codeEdit(row);
        const QString description
            = dialog()->findChild<tavro::widgets::DBText *>(u"DBText%1"_s.arg(row))->dataField();
        // An old code and description are set first, so the test sees them replaced or emptied.
        column(edit->dataField()).setValue(4201002);
        column(description).setValue(u"antiga"_s);
        type(row, typed);
        // Leaving the edit is not refused, and no information box is shown.
        QVERIFY(!refusedOnLeaving(edit));
        QCOMPARE(m_messages, QStringList());
        const tavro::db::Field &code = column(edit->dataField());
        QCOMPARE(code.isNull(), stored.isNull());
        // A null expected value gives toLongLong 0, matching asInteger of a null field.
        QCOMPARE(code.asInteger(), stored.toLongLong());
        QCOMPARE(column(description).isNull(), described.isNull());
        QCOMPARE(column(description).asString(), described);
        // Shown whole once left.
        codeEdit(row == 1 ? 2 : 1)->setFocus();
        // The typed text, ten digits included, is shown unchanged once the focus moves away.
        QCOMPARE(edit->text(), typed);
        m_fx->empresa().cancel();
        dialog()->hide();
    }

    // Leaving the dialog checks every account filled in; the first refused, from the
    // last row up, is named in an information box and takes the focus, and the dialog
    // stays open.
    void leavingChecks_data()
    {
        // SQL run before the dialog opens.
        QTest::addColumn<QString>("setup");
        // Row typed into; 0 means nothing is typed.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        // Expected information text; empty when "&OK" must close the dialog.
        QTest::addColumn<QString>("message");

        QTest::newRow("all empty") << QString() << 0 << QString() << QString();
        QTest::newRow("active") << QString() << 3 << u"4201002"_s << QString();
        QTest::newRow("unknown") << QString() << 2 << u"999"_s
                                 << u"Conta Contábil 999 não cadastrada! Favor verificar."_s;
        QTest::newRow("inactive") << QString() << 7 << u"4101002"_s
                                  << u"Conta Contábil 4101002 inativa! Favor verificar."_s;
        // Key 50 is inactive but 4201001 is still active in the second chart, so it is accepted.
        QTest::newRow("inactive with an active twin")
            << kFirstChartInactive << 1 << u"4201001"_s << QString();
        // Both keys of 4201001 inactive: refused as inactive rather than as unknown.
        QTest::newRow("inactive in every chart")
            << kFirstChartInactive
                   + u"UPDATE TAVRO_FIS.CONTA_CONTABIL SET ATIVA = 0"
                     " WHERE CODIGO_CONTA_CONTABIL = 126;"_s
            << 8 << u"4201001"_s << u"Conta Contábil 4201001 inativa! Favor verificar."_s;
        QTest::newRow("ten digits unknown")
            << QString() << 4 << u"9876543210"_s
            << u"Conta Contábil 9876543210 não cadastrada! Favor verificar."_s;
    }

    void leavingChecks()
    {
        QFETCH(QString, setup);
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        if (!setup.isEmpty())
            m_fx->db.exec(setup);
        QList<tavro::ui::MessageRequest> boxes;
        // The hook records each message request and returns a default reply, so no box is shown
        // during the test.
        const tavro::ui::ScopedMessageHook hook([&](const tavro::ui::MessageRequest &box) {
            boxes << box;
            return tavro::ui::MessageReply{};
        });
        showDialogOnCompany();
        // Row 0 types nothing, so every account stays empty.
        if (row > 0)
            type(row, typed);
        dialog()->B_OK()->click();
        // The dialog stays open only when a message is expected.
        QCOMPARE(dialog()->isVisible(), !message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(boxes.size(), 0);
            m_fx->empresa().cancel();
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, message);
        QCOMPARE(boxes[0].icon, tavro::ui::MessageIcon::Information);
        // The refused row's edit holds the focus.
        QCOMPARE(dialog()->focusWidget(), codeEdit(row));
        // The typed account stays, written into the company.
        QCOMPARE(column(codeEdit(row)->dataField()).asString(), typed);
        m_fx->empresa().cancel();
        dialog()->hide();
    }

    // Two refused accounts: the later row is reported first; corrected, the other one.
    void refusalsOneAtATime()
    {
        // Row 2 gets an unknown number and row 7 an inactive one.
        showDialogOnCompany();
        type(2, u"999"_s);
        type(7, u"4101002"_s);
        dialog()->B_OK()->click();
        QCOMPARE(m_messages, QStringList{u"Conta Contábil 4101002 inativa! Favor verificar."_s});
        QVERIFY(dialog()->isVisible());
        QCOMPARE(dialog()->focusWidget(), codeEdit(7));
        // Once row 7 holds an active account, the next "&OK" reports row 2.
        type(7, u"4201002"_s);
        dialog()->B_OK()->click();
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_messages[1], u"Conta Contábil 999 não cadastrada! Favor verificar."_s);
        QVERIFY(dialog()->isVisible());
        QCOMPARE(dialog()->focusWidget(), codeEdit(2));
        // An emptied row is not checked, so the third "&OK" closes the dialog.
        type(2, QString());
        dialog()->B_OK()->click();
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(m_messages.size(), 2);
        // Row 7's column, RECEBIMENTO_DESCONTO1, keeps 4201002 with its description; row 2's
        // column is null.
        QCOMPARE(column(u"RECEBIMENTO_DESCONTO1"_s).asInteger(), 4201002);
        QCOMPARE(column(u"DESCRICAO_REC_DESC1"_s).asString(), u"Multas Pagas"_s);
        QVERIFY(column(u"PAGAMENTO_ACRESCIMO2"_s).isNull());
        m_fx->empresa().cancel();
    }

    // The window's close button and Esc are held by a refused account like "&OK"; a
    // database failing during the check goes to the error window and lets the user out.
    void closingHeld_data()
    {
        // Esc when true, the window's close otherwise.
        QTest::addColumn<bool>("escape");
        // Whether the account table is renamed away before closing, so the check fails on the
        // database.
        QTest::addColumn<bool>("failing");
        // Whether the dialog stays open.
        QTest::addColumn<bool>("held");

        QTest::newRow("close button, refused account") << false << false << true;
        QTest::newRow("Esc, refused account") << true << false << true;
        QTest::newRow("close button, database failing") << false << true << false;
    }

    void closingHeld()
    {
        QFETCH(bool, escape);
        QFETCH(bool, failing);
        QFETCH(bool, held);
        showDialogOnCompany();
        // 999 is not a known account, so the check refuses it.
        type(5, u"999"_s);
        // Moving the focus to row 1 leaves row 5 before the dialog is closed.
        codeEdit(1)->setFocus();
        if (failing)
            m_fx->db.exec(u"ALTER TABLE TAVRO_FIS.CONTA_CONTABIL RENAME TO CONTA_CONTABIL_X"_s);
        // The ternary needs both branches to have one type, so close's result is cast to void.
        escape ? QTest::keyClick(codeEdit(1), Qt::Key_Escape) : void(dialog()->close());
        QCOMPARE(dialog()->isVisible(), held);
        // A refusal gives one information box and no error; a failing database gives one error and
        // no box.
        QCOMPARE(m_messages.size(), failing ? 0 : 1);
        QCOMPARE(m_errors.size(), failing ? 1 : 0);
        // The expected error is dropped once it has been counted.
        m_errors.clear();
        m_fx->empresa().cancel();
        dialog()->hide();
    }

    // F3 in a code edit opens that row's lookup whatever modifier is held.
    void f3OpensLookup_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("plain") << 1 << Qt::KeyboardModifiers(Qt::NoModifier);
        QTest::newRow("Shift") << 4 << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl") << 8 << Qt::KeyboardModifiers(Qt::ControlModifier);
    }

    void f3OpensLookup()
    {
        QFETCH(int, row);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        // The guard keeps the lookup dialog alive until the test returns.
        const auto lookupDialog = withLookupDialog();
        showDialogOnCompany();
        int offered = -1;
        ModalAnswers answers;
        answers.add(u"F_PesquisaGlobal2"_s, searchAndPick(u"Multas Pagas"_s, true, &offered));
        // F3 with each modifier must still open the lookup.
        QTest::keyClick(codeEdit(row), Qt::Key_F3, modifiers);
        // allAnswered is true only when the lookup was shown and answered.
        QVERIFY(answers.allAnswered());
        QCOMPARE(offered, 1);
        // The single row offered for "Multas Pagas" is 4201002, and picking it fills the row's
        // code.
        QCOMPARE(column(codeEdit(row)->dataField()).asInteger(), 4201002);
        m_fx->empresa().cancel();
        dialog()->hide();
    }

    // The lookup offers every number with an active account; a pick fills the code and
    // its description and passes the check, a cancel changes nothing.
    void lookup_data()
    {
        // SQL run before the dialog opens.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("search");
        // Rows the lookup offers for the search.
        QTest::addColumn<int>("offered");
        // Whether the first row offered is picked; false cancels.
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("described");

        QTest::newRow("picked") << QString() << u"Multas Pagas"_s << 1 << true << QVariant(4201002)
                                << u"Multas Pagas"_s;
        // "Energia" finds only an inactive account, so nothing is offered and the old values stay.
        QTest::newRow("inactive not offered")
            << QString() << u"Energia"_s << 0 << false << QVariant(3201001) << u"antiga"_s;
        QTest::newRow("cancelled")
            << QString() << u"Caixa"_s << 1 << false << QVariant(3201001) << u"antiga"_s;
        // Only key 126 is active for 4201001, so its description "Juros Pagos GO" is filled.
        QTest::newRow("active twin of an inactive account")
            << kSecondChartDescribed + kFirstChartInactive << u"Juros Pagos"_s << 1 << true
            << QVariant(4201001) << u"Juros Pagos GO"_s;
    }

    void lookup()
    {
        QFETCH(QString, setup);
        QFETCH(QString, search);
        QFETCH(int, offered);
        QFETCH(bool, pick);
        QFETCH(QVariant, code);
        QFETCH(QString, described);
        if (!setup.isEmpty())
            m_fx->db.exec(setup);
        const auto lookupDialog = withLookupDialog();
        showDialogOnCompany();
        // Row 4 is preset with 3201001 and "antiga", so a cancel can be seen to leave both
        // untouched.
        column(u"PAGAMENTO_DESCONTO2"_s).setValue(3201001);
        column(u"DESCRICAO_PGTO_DESC2"_s).setValue(u"antiga"_s);
        int rows = -1;
        ModalAnswers answers;
        answers.add(u"F_PesquisaGlobal2"_s, searchAndPick(search, pick, &rows));
        // b_pgto_desc2 is row 4's button, so the pick lands in PAGAMENTO_DESCONTO2.
        dialog()->findChild<QToolButton *>(u"b_pgto_desc2"_s)->click();
        QVERIFY(answers.allAnswered());
        QCOMPARE(rows, offered);
        // After the lookup closes, the focus is back in row 4's edit.
        QCOMPARE(dialog()->focusWidget(), codeEdit(4));
        QCOMPARE(column(u"PAGAMENTO_DESCONTO2"_s).asInteger(), code.toLongLong());
        QCOMPARE(column(u"DESCRICAO_PGTO_DESC2"_s).asString(), described);
        // Whether picked or left at 3201001, the account passes the check and "&OK" closes the
        // dialog without a message.
        dialog()->B_OK()->click();
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(m_messages, QStringList());
        m_fx->empresa().cancel();
    }

    // As a user: alter a company, open "Pagamentos/Recebimentos", type one account and
    // pick another, "&OK", "&Grava". The numbers are stored, the list describes them, and
    // the company is listed once although the other chart holds the same numbers.
    void userSetsAccounts()
    {
        // Gives key 126 its own description, so a description taken from the wrong chart would
        // show.
        m_fx->db.exec(kSecondChartDescribed);
        const auto lookupDialog = withLookupDialog();
        showListAt(2);
        // Count of listed rows before saving, compared after reopening.
        const int listed = m_fx->empresa().recordCount();
        int offered = -1;
        ModalAnswers answers;
        // Answered when "Altera" opens the record form. The dialog's own handler runs inside the
        // b_pgto_receb click, and "&Grava" is clicked only after the dialog has closed.
        answers.add(u"F_EmpresaDetalhe"_s, [&](QWidget *window) {
            auto *form = static_cast<TF_EmpresaDetalhe *>(window);
            form->bringToFront(u"b_pgto_receb"_s);
            form->findChild<QPushButton *>(u"b_pgto_receb"_s)->click();
            QVERIFY(!dialog()->isVisible());
            form->B_Grava()->click();
        });
        answers.add(kDialog, [&](QWidget *) {
            tavro::widgets::DBEdit *typed = codeEdit(2);
            typed->setFocus();
            typed->selectAll();
            // 4201001 typed in row 2 is described on Tab by the lowest key, as "Juros Pagos"
            // rather than "Juros Pagos GO".
            QTest::keyClicks(typed, u"4201001"_s);
            QTest::keyClick(typed, Qt::Key_Tab);
            QCOMPARE(dialog()->focusWidget(), codeEdit(3));
            QCOMPARE(dialog()->findChild<QLabel *>(u"DBText2"_s)->text(), u"Juros Pagos"_s);
            // b_rec_desc1 is row 7's button; its lookup is answered by the F_PesquisaGlobal2
            // handler below.
            dialog()->findChild<QToolButton *>(u"b_rec_desc1"_s)->click();
            QCOMPARE(dialog()->findChild<QLabel *>(u"DBText7"_s)->text(), u"Juros Recebidos"_s);
            dialog()->B_OK()->click();
        });
        answers.add(u"F_PesquisaGlobal2"_s, searchAndPick(u"Juros Recebidos"_s, true, &offered));
        m_fx->list->B_Altera()->click();
        QVERIFY(answers.allAnswered());
        QCOMPARE(offered, 1);
        QCOMPARE(m_messages, QStringList());
        // "&Grava" has ended the edit of the company.
        QVERIFY(!m_fx->empresa().isEditing());
        const auto stored = [this](const QString &name) {
            return m_fx->db.scalar(
                u"SELECT %1 FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2"_s.arg(name));
        };
        // Read straight from the table, so the values are the ones written to it.
        QCOMPARE(stored(u"PAGAMENTO_ACRESCIMO2"_s).toLongLong(), 4201001);
        QCOMPARE(stored(u"RECEBIMENTO_DESCONTO1"_s).toLongLong(), 3201001);
        // Reopening reads the list statement again with the new numbers.
        m_fx->empresa().close();
        m_fx->empresa().open();
        // The same count as before: the join to accounts in both charts adds no rows.
        QCOMPARE(m_fx->empresa().recordCount(), listed);
        QVERIFY(m_fx->empresa().locate(u"CODIGO_EMPRESA"_s, {2}));
        QCOMPARE(column(u"DESCRICAO_PGTO_ACRES2"_s).asString(), u"Juros Pagos"_s);
        QCOMPARE(column(u"DESCRICAO_REC_DESC1"_s).asString(), u"Juros Recebidos"_s);
        // Company 2 is counted by walking every row, since a duplicate would still be found by
        // locate.
        int times = 0;
        for (m_fx->empresa().first(); !m_fx->empresa().eof(); m_fx->empresa().next())
            times += column(u"CODIGO_EMPRESA"_s).asInteger() == 2;
        QCOMPARE(times, 1);
    }
};

// Builds main, which runs every private slot above with its data rows.
QTEST_MAIN(TestEmpresaPagamentos)
#include "tst_empresa_pagamentos.moc"

#include "company/dialogs/TF_EmpresaDetalhePagamentoRecebimento.h"

#include "ui_TF_EmpresaDetalhePagamentoRecebimento.h"

#include "company/EmpresaListSql.h"
#include "lookup/CodeFieldLookup.h"
#include "platform/core/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Refusal.h"
#include "platform/widgets/BindDataControls.h"
#include "platform/widgets/ControlExit.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBText.h"

#include <QAction>
#include <QLayout>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// Every account number with an active account; its own number is what the lookup returns.
const char *const accountSelection
    = "Select distinct(Conta) \"Conta\", Descricao \"Descrição\" from Tavro_Fis.Conta_Contabil"
      " where ativa = 1 order by conta";

// The description the company list shows for the number: that of the active account with
// it, lowest key first, as two companies' charts may hold the same number.
QString describedAccount()
{
    return QStringLiteral("ativa = 1 AND codigo_conta_contabil = ")
           + tavro::company::paymentAccountKeySql(QStringLiteral("Conta_Contabil.conta"));
}

// Shows the refusal, puts the focus back into the edit and ends the operation.
[[noreturn]] void refuse(QLineEdit *edit, const QString &text)
{
    const bool focusable = edit->isEnabled() && edit->isVisible();
    tavro::ui::refuse(text,
                      tavro::ui::MessageIcon::Information,
                      nullptr,
                      focusable ? edit : nullptr);
}

} // namespace

TF_EmpresaDetalhePagamentoRecebimento::TF_EmpresaDetalhePagamentoRecebimento(QWidget *owner)
    : TFilter(owner)
    , m_form(std::make_unique<Ui::TF_EmpresaDetalhePagamentoRecebimento>())
{
    setObjectName(QStringLiteral("F_EmpresaDetalhePagamentoRecebimento"));
    setWindowTitle(QStringLiteral("Pagamentos/Recebimentos"));
    auto *panel = new QWidget;
    m_form->setupUi(panel);
    clientArea()->layout()->addWidget(panel);
    setFixedSize(476, 277);
    // Only "&OK": the accounts are left by emptying them, never by cancelling.
    for (QAction *action : ToolBar1()->actions()) {
        if (ToolBar1()->widgetForAction(action) == B_Cancela())
            action->setVisible(false);
    }
    B_Cancela()->setEnabled(false);

    // One family of handlers for the eight rows: the exit describes the number, F3 in
    // any state of the modifiers clicks the row's button, the button opens the lookup.
    const struct
    {
        tavro::widgets::DBEdit *edit;
        QToolButton *button;
        tavro::widgets::DBText *description;
    } rows[] = {
        {m_form->DBEdit1, m_form->b_pgto_acres1, m_form->DBText1},
        {m_form->DBEdit2, m_form->b_pgto_acres2, m_form->DBText2},
        {m_form->DBEdit3, m_form->b_pgto_desc1, m_form->DBText3},
        {m_form->DBEdit4, m_form->b_pgto_desc2, m_form->DBText4},
        {m_form->DBEdit5, m_form->b_rec_acres1, m_form->DBText5},
        {m_form->DBEdit6, m_form->b_rec_acres2, m_form->DBText6},
        {m_form->DBEdit7, m_form->b_rec_desc1, m_form->DBText7},
        {m_form->DBEdit8, m_form->b_rec_desc2, m_form->DBText8},
    };
    const QIcon glyph = style()->standardIcon(QStyle::SP_FileDialogContentsView);
    for (const auto &row : rows) {
        row.button->setIcon(glyph);
        new CodeFieldLookup(row.edit,
                            row.button,
                            CodeLookup{[] { return QString::fromUtf8(accountSelection); }, 1, 2},
                            CodeDescription{QStringLiteral("TAVRO_FIS.Conta_Contabil"),
                                            QStringLiteral("Descricao"),
                                            QStringLiteral("conta"),
                                            describedAccount,
                                            row.description->dataField(),
                                            true});
    }
}

TF_EmpresaDetalhePagamentoRecebimento::~TF_EmpresaDetalhePagamentoRecebimento() = default;

void TF_EmpresaDetalhePagamentoRecebimento::setCompanySource(tavro::db::DataSource *source)
{
    tavro::widgets::bindDataControls(this, source);
}

QList<QLineEdit *> TF_EmpresaDetalhePagamentoRecebimento::codeEdits() const
{
    return {m_form->DBEdit1,
            m_form->DBEdit2,
            m_form->DBEdit3,
            m_form->DBEdit4,
            m_form->DBEdit5,
            m_form->DBEdit6,
            m_form->DBEdit7,
            m_form->DBEdit8};
}

void TF_EmpresaDetalhePagamentoRecebimento::showEvent(QShowEvent *event)
{
    TFilter::showEvent(event);
    FormShow();
}

void TF_EmpresaDetalhePagamentoRecebimento::FormShow()
{
    m_form->DBEdit1->setFocus();
}

void TF_EmpresaDetalhePagamentoRecebimento::ValidaContas()
{
    tavro::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    // Active first: a number is inactive only when no account with it is active.
    query.setSql({QStringLiteral("SELECT ATIVA                     "),
                  QStringLiteral("  FROM TAVRO_FIS.CONTA_CONTABIL  "),
                  QStringLiteral(" WHERE CONTA = :CONTA            "),
                  QStringLiteral(" ORDER BY ATIVA DESC")});
    const QList<QLineEdit *> edits = codeEdits();
    for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit) {
        const QString text = (*edit)->text();
        if (text.trimmed().isEmpty())
            continue;
        query.close();
        query.paramByName(QStringLiteral("CONTA")).setAsString(text);
        query.open();
        if (query.isEmpty())
            refuse(*edit,
                   QStringLiteral("Conta Contábil ") + text
                       + QStringLiteral(" não cadastrada! Favor verificar."));
        if (query.fieldByName(QStringLiteral("ATIVA")).asInteger() == 0)
            refuse(*edit,
                   QStringLiteral("Conta Contábil ") + text
                       + QStringLiteral(" inativa! Favor verificar."));
    }
}

bool TF_EmpresaDetalhePagamentoRecebimento::FormClose()
{
    try {
        // The account being typed counts: it is written and described before the check.
        if (auto *exit = tavro::widgets::ControlExit::of(focusWidget()))
            exit->leave();
        ValidaContas();
    } catch (const tavro::Abort &) {
        return false;
    } catch (...) {
        // Only a refused account keeps the dialog open: a failing database must not
        // keep the user in a window that cannot be left.
        tavro::ui::reportException(std::current_exception());
    }
    return true;
}

void TF_EmpresaDetalhePagamentoRecebimento::reject()
{
    if (FormClose())
        TFilter::reject();
}

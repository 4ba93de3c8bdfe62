/*
 * Connects the company's child-row list buttons and answers their clicks. listButtons is the one
 * table of button and handler pairs. setUpListActions connects each click to its handler.
 * childListActions adds the tax substitutes' menu entries, so FormActivate can disable them all
 * when the company cannot be saved, remembering each one's state for hideEvent to restore. Adding
 * a row first saves a company being edited and puts it back into edit, because the new row refers
 * to its code. CFOP and bank history rows are picked in a global lookup and written at once, while
 * substitutes and fiscal benefits go through their dialogs.
 */
#include "company/TF_EmpresaDetalhe.h"

#include "ui_TF_EmpresaDetalhe.h"

#include "company/DetailList.h"
#include "company/dialogs/TF_EmpresaDetalheBeneficioFiscal.h"
#include "company/dialogs/TF_EmpresaDetalheBeneficioFiscalICMS.h"
#include "company/dialogs/TF_EmpresaDetalheSubstitutoTributario.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "module/core/Globals.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"

#include <QAction>
#include <QPushButton>

#include <memory>
#include <utility>

// The actions of the company's child-row lists: their buttons, the lookups that add a
// substituted CFOP or a bank history, and saving the company before a row is added.

using tavro::company::reopen;
using tavro::ui::MessageAnswer;
using tavro::ui::MessageService;

namespace {

// The company's code as a whole number, as it is written into a lookup's text.
QString wholeNumber(const QVariant &code)
{
    return QString::number(qRound64(code.toDouble()));
}

} // namespace

// Eleven buttons, each bound to the member that answers its click. This is the one list used both
// for connecting and for locking, so a button added here is connected in setUpListActions and
// disabled with the others in FormActivate.
std::vector<std::pair<QPushButton *, TF_EmpresaDetalhe::ListHandler>> TF_EmpresaDetalhe::listButtons()
    const
{
    using Form = TF_EmpresaDetalhe;
    return {
        {m_detail->b_adiciona, &Form::b_adicionaClick},
        {m_detail->b_modifica, &Form::b_modificaClick},
        {m_detail->b_exclui, &Form::b_excluiClick},
        {m_detail->Btn_InserirCFOPSubstituido, &Form::Btn_InserirCFOPSubstituidoClick},
        {m_detail->Btn_ExcluirCFOPSubstituido, &Form::Btn_ExcluirCFOPSubstituidoClick},
        {m_detail->BtnInserirRegistro1601, &Form::BtnInserirRegistro1601Click},
        {m_detail->BtnExcluirRegistro1601, &Form::BtnExcluirRegistro1601Click},
        {m_detail->btnInserirBeneficioFiscal, &Form::btnInserirBeneficioFiscalClick},
        {m_detail->btnAlterarBeneficioFiscal, &Form::btnAlterarBeneficioFiscalClick},
        {m_detail->btnExcluirBeneficioFiscal, &Form::btnExcluirBeneficioFiscalClick},
        {m_detail->btnAtualizacaoBeneficio, &Form::btnAtualizacaoBeneficioClick},
    };
}

void TF_EmpresaDetalhe::setUpListActions()
{
    // Each click calls its handler through the member pointer, wrapped by guarded.
    for (const auto &[button, handler] : listButtons()) {
        connect(button, &QPushButton::clicked, this, tavro::ui::guarded([this, handler] {
                    (this->*handler)();
                }));
    }
    // A double click on the CST grid takes the same alter path as its button; see
    // grdEmpresaCSTDBTbDblClick.
    connect(m_detail->grdEmpresaCSTDBTb,
            &tavro::widgets::DataGrid::gridDoubleClicked,
            this,
            tavro::ui::guarded([this] { grdEmpresaCSTDBTbDblClick(); }));
}

// Collects the objects FormActivate disables: every list button, then every action of the tax
// substitutes' grid.
QList<QObject *> TF_EmpresaDetalhe::childListActions() const
{
    QList<QObject *> actions;
    for (const auto &button : listButtons())
        actions << button.first;
    // The pop-up entries of the tax substitutes: their menu is a window of its own, which
    // the base's view-only mode does not reach.
    for (QAction *entry : m_detail->grdSubstituto->actions())
        actions << entry;
    return actions;
}

// After the base activation, locks the list actions when the save button is disabled. The check on
// m_lockedListActions keeps a second activation from locking again. Otherwise it would record the
// already disabled states as false, and hideEvent would then restore them as disabled.
void TF_EmpresaDetalhe::FormActivate()
{
    TF_DetailGrid2::FormActivate();
    // An opening that may not save the company (view-only, consult) may not change its
    // lists either: adding a row would save the company first.
    if (B_Grava()->isEnabled() || !m_lockedListActions.empty())
        return;
    for (QObject *action : childListActions()) {
        // Each object's state is recorded before it is disabled. The "enabled" property is read
        // and set by name because the list mixes buttons and actions, and both have that property.
        m_lockedListActions.push_back({action, action->property("enabled").toBool()});
        action->setProperty("enabled", false);
    }
}

// Restores every remembered state and then forgets them, so the next activation that cannot save
// records and locks afresh; the base hide runs last.
void TF_EmpresaDetalhe::hideEvent(QHideEvent *event)
{
    for (const auto &[action, enabled] : m_lockedListActions) {
        if (action)
            action->setProperty("enabled", enabled);
    }
    m_lockedListActions.clear();
    TF_DetailGrid2::hideEvent(event);
}

// Saves a company that is being edited, so its child rows have a stored code to refer to; a
// missing row, or one not in edit, is left alone. After the save the code edit turns read-only and
// the company goes back into edit.
void TF_EmpresaDetalhe::saveCompanyFirst()
{
    tavro::db::Query *row = companyRow();
    if (!row || !row->isEditing())
        return;
    Grava();
    // Stored now: its code is the key its child rows refer to.
    m_detail->E_CODIGO_EMPRESA->setReadOnly(true);
    companyBackIntoEdit();
}

void TF_EmpresaDetalhe::companyBackIntoEdit()
{
    // Without MainTable the company is not put back into edit.
    if (MainTable)
        Altera();
}

// Inserts one row into a child list, writes the chosen key as a number into the given field, and
// posts it. Any failure while inserting, setting or posting cancels a row still in edit and passes
// the exception on, so the list is reopened only after a successful post.
void TF_EmpresaDetalhe::addChildRow(tavro::db::Query &list,
                                    const QString &field,
                                    const QVariant &chosen)
{
    try {
        list.insert();
        list.fieldByName(field).setValue(chosen.toDouble());
        list.post();
    } catch (...) {
        // A row that could not be made or written is not left behind in the list.
        if (list.isEditing())
            list.cancel();
        throw;
    }
    // Reopening brings in the columns that the list's SQL joins, such as the name of the nature or
    // the history description, which the inserted row did not carry.
    reopen(list);
}

// Deletes the current row after a yes to the confirmation; a closed or empty list asks nothing.
// The removal is written through writeOnItsOwn and the list is reopened.
void TF_EmpresaDetalhe::deleteChildRow(tavro::db::Query &list)
{
    if (!list.isActive() || list.isEmpty())
        return;
    if (MessageService::confirm(QStringLiteral("Deseja excluir o registro?")) != MessageAnswer::Yes)
        return;
    list.remove();
    tavro::company::writeOnItsOwn(list);
    reopen(list);
}

// The company is saved before the substitute dialog adds its row, and is put back into edit once
// more after the dialog.
void TF_EmpresaDetalhe::b_adicionaClick()
{
    saveCompanyFirst();
    F_EmpresaDetalheSubstitutoTributario->NovoRegistro(Q_Substituto);
    companyBackIntoEdit();
}

void TF_EmpresaDetalhe::b_modificaClick()
{
    F_EmpresaDetalheSubstitutoTributario->AlteraRegistro(Q_Substituto);
}

void TF_EmpresaDetalhe::b_excluiClick()
{
    F_EmpresaDetalheSubstitutoTributario->ExcluiRegistro(Q_Substituto);
}

// Deleting needs at least one substituted CFOP on the list.
void TF_EmpresaDetalhe::Qr_CFOP_SubstituidoAfterOpen()
{
    m_detail->Btn_ExcluirCFOPSubstituido->setEnabled(!Qr_CFOP_Substituido->isEmpty());
}

void TF_EmpresaDetalhe::Btn_InserirCFOPSubstituidoClick()
{
    saveCompanyFirst();
    // Entry natures only, each CFOP once per company.
    const QString sql = QStringLiteral(
                            "SELECT /*PRG# 5998*/ tmp.codigo_natureza_operacao \"Código\","
                            " tmp.nome \"Descrição\""
                            " FROM (SELECT TRUNC(n.codigo_natureza_operacao)"
                            " codigo_natureza_operacao, n.nome"
                            " FROM tavro_mat.natureza_operacao n"
                            " WHERE n.operacao = 'E'"
                            " AND NOT EXISTS (SELECT 1 FROM tavro_fis.cfop_icmsst_substituido c"
                            " WHERE TRUNC(c.codigo_natureza_operacao)"
                            " = TRUNC(n.codigo_natureza_operacao)"
                            " AND c.codigo_empresa = %1)) tmp"
                            " ORDER BY tmp.codigo_natureza_operacao")
                            .arg(wholeNumber(companyCode()));
    // The lookup's numeric arguments are kept as given; the code chosen comes back as a QVariant.
    const QVariant chosen = F_PesquisaGlobal2->Open(sql, 1, 1, 1, pgWordSearch);
    // A null choice means nothing was picked, and no row is added.
    if (chosen.isNull())
        return;
    addChildRow(*Qr_CFOP_Substituido, QStringLiteral("CODIGO_NATUREZA_OPERACAO"), chosen);
}

void TF_EmpresaDetalhe::Btn_ExcluirCFOPSubstituidoClick()
{
    deleteChildRow(*Qr_CFOP_Substituido);
}

// Deleting a bank history needs a row on the list and the Registro 1601 box checked at the time
// the list opens.
void TF_EmpresaDetalhe::Qr_HistoricoBancarioEFDAfterOpen()
{
    m_detail->BtnExcluirRegistro1601->setEnabled(!Qr_HistoricoBancarioEFD->isEmpty()
                                                 && m_detail->chkRegistro1601->isChecked());
}

void TF_EmpresaDetalhe::BtnInserirRegistro1601Click()
{
    saveCompanyFirst();
    // Credit movements only, each history once per company.
    const QString sql = QStringLiteral(
                            "SELECT /*PRG# 5998*/ tmp.codigo_historico_bancario \"Código\","
                            " tmp.descricao \"Descrição\""
                            " FROM (SELECT hist.codigo_historico_bancario, hist.descricao"
                            " FROM tavro_fin.historico_bancario hist"
                            " LEFT JOIN tavro_fis.historico h"
                            " ON (h.codigo_historico = hist.codigo_historico)"
                            " LEFT JOIN tavro_fin.especie_movimento em"
                            " ON (em.codigo_especie_movimento = hist.codigo_especie_movimento)"
                            " WHERE em.tipo = 'C'"
                            " AND NOT EXISTS (SELECT 1"
                            " FROM tavro_fis.empresa_historico_bancario_efd e"
                            " WHERE e.codigo_historico_bancario = hist.codigo_historico_bancario"
                            " AND e.codigo_empresa = %1)) tmp"
                            " ORDER BY tmp.codigo_historico_bancario")
                            .arg(wholeNumber(companyCode()));
    const QVariant chosen = F_PesquisaGlobal2->Open(sql, 1, 1, 1, pgWordSearch);
    if (chosen.isNull())
        return;
    // The lookup already leaves out the histories stored for the company; this also looks in the
    // loaded list and refuses a history found there.
    if (Qr_HistoricoBancarioEFD->locate(QStringLiteral("CODIGO_HISTORICO_BANCARIO"),
                                        {chosen.toDouble()})) {
        MessageService::showMessage(QStringLiteral("Histórico Já Selecionado, Selecione Outro!"));
        return;
    }
    addChildRow(*Qr_HistoricoBancarioEFD, QStringLiteral("CODIGO_HISTORICO_BANCARIO"), chosen);
}

void TF_EmpresaDetalhe::BtnExcluirRegistro1601Click()
{
    deleteChildRow(*Qr_HistoricoBancarioEFD);
}

void TF_EmpresaDetalhe::btnInserirBeneficioFiscalClick()
{
    saveCompanyFirst();
    // As with substitutes, the company is saved before the benefit dialog adds its row and is back
    // in edit afterwards.
    F_EmpresaDetalheBeneficioFiscalICMS->NovoRegistro(qryEmpresaCST);
    companyBackIntoEdit();
}

void TF_EmpresaDetalhe::btnAlterarBeneficioFiscalClick()
{
    F_EmpresaDetalheBeneficioFiscalICMS->AlteraRegistro(qryEmpresaCST);
}

void TF_EmpresaDetalhe::btnExcluirBeneficioFiscalClick()
{
    F_EmpresaDetalheBeneficioFiscalICMS->ExcluiRegistro(qryEmpresaCST);
}

void TF_EmpresaDetalhe::grdEmpresaCSTDBTbDblClick()
{
    // Whatever keeps the alter button from the user keeps the double click too.
    if (m_detail->btnAlterarBeneficioFiscal->isEnabled())
        btnAlterarBeneficioFiscalClick();
}

// Saves the company first, whether or not the fiscal benefit box is checked; only a checked box
// opens the update dialog. The benefits list is reopened after the dialog closes, including when
// exec throws, and on both paths the dialog is destroyed before the reopen.
void TF_EmpresaDetalhe::btnAtualizacaoBeneficioClick()
{
    saveCompanyFirst();
    if (!m_detail->ckb_beneficioFiscal->isChecked())
        return;
    auto dialog = std::make_unique<TF_EmpresaDetalheBeneficioFiscal>(this);
    dialog->FormCreate();
    // Set after FormCreate; a company with no active row gives a code of 0.
    dialog->codigo_empresa = companyCode().toDouble();
    try {
        dialog->exec();
    } catch (...) {
        dialog.reset();
        reopenFiscalBenefits();
        throw;
    }
    dialog.reset();
    reopenFiscalBenefits();
}

// The tax and bookkeeping options of the company record form: PIS/COFINS methods, EFD
// registers, ICMS differential, CAT 66/2018, fiscal-benefit switch, the Fundepec page.

#include "company/TF_EmpresaDetalhe.h"

#include "ui_TF_EmpresaDetalhe.h"

#include "framework/CheckBoxRule.h"
#include "framework/ControlColours.h"
#include "module/core/DataRoutines.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/DBRadioGroup.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The six company columns behind the method-rate edits. habilitaCamposMetodos walks them to clear
// every rate when the methods are switched off, or to turn null rates into 0 when they are
// switched on.
constexpr const char *methodRateColumns[] = {"METODO_AJUS_ALIQUOTA_PIS_A",
                                             "METODO_AJUS_ALIQUOTA_COFINS_A",
                                             "METODO_AJUS_ALIQUOTA_PIS_B",
                                             "METODO_AJUS_ALIQUOTA_COFINS_B",
                                             "METODO_AJUS_ALIQUOTA_PIS_C",
                                             "METODO_AJUS_ALIQUOTA_COFINS_C"};

// The three sub-options of the automatic E110 adjustment. CkB_GeraAjusteDifalE110Click reads all
// three to tell whether a choice was already made, and zeroes all three when the adjustment is
// unticked.
constexpr const char *differentialE110Columns[] = {"GERA_OUTROS_CRED_DIFAL_E110",
                                                   "GERA_OUTROS_DEB_DIFAL_E110",
                                                   "GERA_EXTRA_APURACAO_DIFAL_E110"};

// The field of row named by a Latin-1 column name. It dereferences row, so the caller must hold a
// company row.
tavro::db::Field &column(tavro::db::Query *row, const char *name)
{
    return row->fieldByName(QString::fromLatin1(name));
}

// The read-only state goes through the generic "readOnly" property, so one helper serves edits and
// lookup combos alike. The background is the window colour when editable and readOnlyColour
// otherwise.
void setEditable(QWidget *control, bool editable, SystemColour readOnlyColour)
{
    control->setProperty("readOnly", !editable);
    paintBackground(control, editable ? SystemColour::Window : readOnlyColour);
}

} // namespace

// The company rows are reached through the data source bound to the code edit, the source that
// setCompanySource binds. This is null while no source, or a source without a data set, is bound.
tavro::db::Query *TF_EmpresaDetalhe::companyRow() const
{
    const tavro::db::DataSource *source = m_detail->E_CODIGO_EMPRESA->dataSource();
    return source ? source->dataSet() : nullptr;
}

void TF_EmpresaDetalhe::setUpFiscalRules()
{
    // The Fundepec page is decided each time page "Fiscal" is shown, so a state changed on page
    // "Dados" counts on the next visit.
    onShown(m_detail->tabFiscal, [this] { tabFiscalShow(); });
    // The button's click comes before the group takes the choice: the index is passed on.
    for (int i = 0; i < m_detail->rdgIncidenciaTributaria->items().size(); ++i) {
        // i is captured by value, so each button reports its own index. For example, the second
        // button passes 1, the cumulative regime.
        connect(m_detail->rdgIncidenciaTributaria->button(i),
                &QAbstractButton::clicked,
                this,
                tavro::ui::guarded([this, i] { rdgIncidenciaTributariaClick(i); }));
    }
    // Handlers that take the second flag change the company row only when it is true. The 1601
    // handler below ignores it because HabilitaCamposRegistro1601 checks the row's state itself.
    onCheckBoxChange(m_detail->cbxUtilizarMetodos, this, [this](bool checked, bool editing) {
        cbxUtilizarMetodosClick(checked, editing);
    });
    onCheckBoxChange(m_detail->cbxLancaAutomatico, this, [this](bool checked, bool editing) {
        cbxLancaAutomaticoClick(checked, editing);
    });
    onCheckBoxChange(m_detail->chkRegistro1601, this, [this](bool checked, bool) {
        HabilitaCamposRegistro1601(checked);
    });
    onCheckBoxChange(m_detail->chkRegistroC197, this, [this](bool, bool) {
        showDifferentialChoices();
    });
    onCheckBoxChange(m_detail->chkRegistroD197, this, [this](bool, bool) {
        showDifferentialChoices();
    });
    onCheckBoxChange(m_detail->CkB_GeraAjusteDifalE110, this, [this](bool checked, bool editing) {
        CkB_GeraAjusteDifalE110Click(checked, editing);
    });
    onCheckBoxChange(m_detail->CkB_GeraRegistroC197PortariaCAT, this, [this](bool, bool) {
        HabilitaCamposPortariaCAT66();
    });
    onCheckBoxChange(m_detail->CkB_GeraRegistroD197PortariaCAT, this, [this](bool, bool) {
        HabilitaCamposPortariaCAT66();
    });
    onCheckBoxChange(m_detail->ckb_beneficioFiscal, this, [this](bool, bool) {
        ckb_beneficioFiscalClick();
    });
    // Receivables are always permitted to a company that generates register 1601: the
    // rule sets them, the user never changes them.
    m_detail->Chk_MOV_RECEBER_1601->setEnabled(false);
}

// With no company row, or a row that is not open, the Fundepec page is hidden just as for any
// state other than "GO".
void TF_EmpresaDetalhe::tabFiscalShow()
{
    const tavro::db::Query *row = companyRow();
    const bool goias = row && row->isActive()
                       && row->fieldByName(QStringLiteral("UF")).asString() == u"GO";
    m_detail->PageControl_Fiscal->setTabVisible(m_detail->PageControl_Fiscal->indexOf(
                                                    m_detail->TabSheet_Fundepec),
                                                goias);
}

void TF_EmpresaDetalhe::rdgIncidenciaTributariaClick(int index)
{
    // Any other index, for example 0, both hides and disables the adjustment panel, but the values
    // already in its fields are left as they are.
    const bool cumulative = index == 1;
    m_detail->Panel_AjustePisCofins->setVisible(cumulative);
    m_detail->Panel_AjustePisCofins->setEnabled(cumulative);
}

// The controls are always set. The row is touched only while it is being edited: switching off
// clears all six rates, and switching on keeps typed rates and only turns nulls into 0.
void TF_EmpresaDetalhe::habilitaCamposMetodos(bool Situacao)
{
    for (QWidget *edit : {static_cast<QWidget *>(m_detail->E_METODO_AJUS_ALIQUOTA_PIS_A),
                          static_cast<QWidget *>(m_detail->E_METODO_AJUS_ALIQUOTA_COFINS_A),
                          static_cast<QWidget *>(m_detail->E_METODO_AJUS_ALIQUOTA_PIS_B),
                          static_cast<QWidget *>(m_detail->E_METODO_AJUS_ALIQUOTA_COFINS_B),
                          static_cast<QWidget *>(m_detail->E_METODO_AJUS_ALIQUOTA_PIS_C),
                          static_cast<QWidget *>(m_detail->E_METODO_AJUS_ALIQUOTA_COFINS_C)})
        setEditable(edit, Situacao, SystemColour::ButtonFace);
    // Automatic posting can be ticked only while the methods are on.
    m_detail->cbxLancaAutomatico->setEnabled(Situacao);
    tavro::db::Query *row = companyRow();
    if (!row || !row->isEditing())
        return;
    for (const char *name : methodRateColumns) {
        tavro::db::Field &rate = column(row, name);
        if (!Situacao)
            rate.clear();
        else if (rate.isNull())
            rate.setValue(0);
    }
}

void TF_EmpresaDetalhe::habilitaCamposMetodosAut(bool Situacao)
{
    for (QWidget *control : {static_cast<QWidget *>(m_detail->E_METODO_AJUS_TIPO_CREDITO),
                             static_cast<QWidget *>(m_detail->E_METODO_AJUS_CODIGO_AJUSTE),
                             static_cast<QWidget *>(m_detail->E_METODO_AJUS_MOTIVO_MI),
                             static_cast<QWidget *>(m_detail->E_METODO_AJUS_MOTIVO_EX),
                             static_cast<QWidget *>(m_detail->E_METODO_AJUST_ALIQ_PIS_AUT),
                             static_cast<QWidget *>(m_detail->E_METODO_AJUST_ALIQ_COFINS_AUT)})
        setEditable(control, Situacao, SystemColour::ButtonFace);
    tavro::db::Query *row = companyRow();
    // Enabling never writes the row. Only switching off during an edit resets the six fields.
    if (Situacao || !row || !row->isEditing())
        return;
    // Both lists then show their "Nenhum" row, the one with code 0.
    column(row, "METODO_AJUS_TIPO_CREDITO").setValue(0);
    column(row, "METODO_AJUS_CODIGO_AJUSTE").setValue(0);
    for (const char *name : {"METODO_AJUS_MOTIVO_MI",
                             "METODO_AJUS_MOTIVO_EX",
                             "METODO_AJUST_ALIQ_PIS_AUT",
                             "METODO_AJUST_ALIQ_COFINS_AUT"})
        column(row, name).clear();
}

void TF_EmpresaDetalhe::cbxUtilizarMetodosClick(bool checked, bool editing)
{
    // Outside an edit, a change of the check box (such as moving to another company) neither
    // changes the controls nor writes the row.
    if (!editing)
        return;
    habilitaCamposMetodos(checked);
    // Unchecking the automatic posting runs its own rule, which resets its fields.
    if (!checked)
        column(companyRow(), "METODO_AJUS_LANC_AUTOMATICO").setValue(QStringLiteral("0"));
}

void TF_EmpresaDetalhe::cbxLancaAutomaticoClick(bool checked, bool editing)
{
    // Outside an edit, the automatic-posting fields keep their controls' state and values.
    if (editing)
        habilitaCamposMetodosAut(checked);
}

void TF_EmpresaDetalhe::HabilitaCamposRegistro1601(bool Situacao)
{
    // Insert follows the option passed, while delete also needs listed histories and the check box
    // still ticked. An empty or closed list keeps delete disabled.
    m_detail->BtnInserirRegistro1601->setEnabled(Situacao);
    const bool hasRows = Qr_HistoricoBancarioEFD->isActive() && !Qr_HistoricoBancarioEFD->isEmpty();
    m_detail->BtnExcluirRegistro1601->setEnabled(hasRows && m_detail->chkRegistro1601->isChecked());
    for (QWidget *movement : {static_cast<QWidget *>(m_detail->Chk_MOV_MANUAIS_1601),
                              static_cast<QWidget *>(m_detail->Chk_MOV_CONTRA_PARTIDA_1601),
                              static_cast<QWidget *>(m_detail->Chk_MOV_EXTRATO_1601)})
        movement->setEnabled(Situacao);
    // While editing with register 1601 on, receivables are forced to "1" whenever the disabled
    // check box shows them off; this is the rule that setUpFiscalRules leaves to the code.
    tavro::db::Query *row = companyRow();
    if (row && row->isEditing() && m_detail->chkRegistro1601->isChecked()
        && !m_detail->Chk_MOV_RECEBER_1601->isChecked())
        column(row, "MOV_RECEBER_1601").setValue(QStringLiteral("1"));
}

void TF_EmpresaDetalhe::showDifferentialChoices()
{
    // Only the enabled state changes, and the chosen differential stays in the row.
    const bool c197 = m_detail->chkRegistroC197->isChecked();
    m_detail->L_CONS_DIF_ALIQUOTA_C197->setEnabled(c197);
    m_detail->Rdg_CONS_DIF_ALIQUOTA_C197->setEnabled(c197);
    const bool d197 = m_detail->chkRegistroD197->isChecked();
    m_detail->L_CONS_DIF_ALIQUOTA_D197->setEnabled(d197);
    m_detail->Rdg_CONS_DIF_ALIQUOTA_D197->setEnabled(d197);
}

// This only enables or disables the sub-options; the values stay in the row.
void TF_EmpresaDetalhe::HabilitaCamposDifalE110(bool Situacao)
{
    m_detail->Chk_GERA_OUTROS_CRED_DIFAL_E110->setEnabled(Situacao);
    m_detail->Rdg_OUTROS_CREDITOS_DIFAL->setEnabled(Situacao);
    m_detail->Chk_GERA_OUTROS_DEB_DIFAL_E110->setEnabled(Situacao);
    m_detail->Chk_GERA_EXTRA_APURACAO_DIFAL_E110->setEnabled(Situacao);
}

void TF_EmpresaDetalhe::CkB_GeraAjusteDifalE110Click(bool checked, bool editing)
{
    // The enabled state follows the box even outside an edit, so browsing shows each company's
    // state.
    HabilitaCamposDifalE110(checked);
    if (!editing)
        return;
    tavro::db::Query *row = companyRow();
    // anySet means at least one of the three is 1; allZero means all three are 0.
    bool anySet = false;
    for (const char *name : differentialE110Columns)
        anySet = anySet || column(row, name).asInteger() == 1;
    bool allZero = true;
    for (const char *name : differentialE110Columns)
        allZero = allZero && column(row, name).asInteger() == 0;
    // For example, ticking with all three at 0 sets other credits and extra-period to "1" while
    // the debits stay 0.
    if (checked && allZero) {
        // The usual choice: the differential as other credits, and outside the period.
        column(row, "GERA_OUTROS_CRED_DIFAL_E110").setValue(QStringLiteral("1"));
        column(row, "GERA_EXTRA_APURACAO_DIFAL_E110").setValue(QStringLiteral("1"));
        return;
    }
    // Ticked over a choice already made, the choice stays: clearing it would leave the
    // adjustment on with nothing marked, which the save refuses.
    if (!checked && anySet) {
        // For example, unticking with the debits at 1 writes "0" to all three; unticking with none
        // at 1 writes nothing.
        for (const char *name : differentialE110Columns)
            column(row, name).setValue(QStringLiteral("0"));
    }
}

void TF_EmpresaDetalhe::HabilitaCamposPortariaCAT66()
{
    // Either CAT 66/2018 register enables both codes. Disabling leaves their values untouched.
    const bool on = m_detail->CkB_GeraRegistroC197PortariaCAT->isChecked()
                    || m_detail->CkB_GeraRegistroD197PortariaCAT->isChecked();
    for (QWidget *edit : {static_cast<QWidget *>(m_detail->E_COD_AJUSTE_ISENTAS_OUT_PCAT66),
                          static_cast<QWidget *>(m_detail->E_COD_AJUSTE_ICMS_ST_PCAT66)}) {
        edit->setEnabled(on);
        paintBackground(edit, on ? SystemColour::Window : SystemColour::ButtonFace);
    }
}

void TF_EmpresaDetalhe::ckb_beneficioFiscalClick()
{
    const bool on = m_detail->ckb_beneficioFiscal->isChecked();
    // The whole benefit panel and the button that updates the code table follow the check box,
    // with no write to the row.
    SetControlesEditaveis(m_detail->Panel_BeneficioFiscal, on);
    m_detail->btnAtualizacaoBeneficio->setEnabled(on);
}

#pragma once

#include "framework/TF_DetailGrid2.h"

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QFileDialog;
class QPushButton;
class TF_EmpresaDetalheBeneficioFiscalICMS;
class TF_EmpresaDetalhePagamentoRecebimento;
class TF_EmpresaDetalheSubstitutoTributario;

namespace tavro::db {
class DataSource;
class Query;
class UpdateSql;
} // namespace tavro::db

namespace Ui {
class TF_EmpresaDetalhe;
}

// The company record form "Detalhes da Empresa": its controls edit the list's current
// company row in place, through the list's data source.
class TF_EmpresaDetalhe : public TF_DetailGrid2
{
    Q_OBJECT

public:
    explicit TF_EmpresaDetalhe(QWidget *owner);
    ~TF_EmpresaDetalhe() override;

    // Runs the base's creation, then creates the sub-dialogs the form owns: the payment and
    // receipt accounts and the dialogs of the child-row lists.
    void FormCreate() override;

    // Binds every data-aware control of the form, and of the payment and receipt dialog, to
    // the company data source; the child-row dialogs keep their lists' sources. While the
    // two windows are hidden their controls wait to be shown (or FieldLink::loadStale) to
    // follow the company rows.
    void setCompanySource(tavro::db::DataSource *source);
    // The configuration flags the owning list read at its show, 1 meaning on: the unified
    // chart of accounts and the Fundersul page.
    void setConfigurationFlags(int planoContasUnificado, int utilizaFundersul);
    int plano_contas_unificado() const { return m_planoContasUnificado; }
    int utiliza_fundersul() const { return m_utilizaFundersul; }

    // The payment and receipt accounts of the company, "Pagamentos/Recebimentos".
    TF_EmpresaDetalhePagamentoRecebimento *F_EmpresaDetalhePagamentoRecebimento = nullptr;

    // The picture dialog of the logo: bitmaps by default, PNG and JPEG too.
    QFileDialog *LogoDialog = nullptr;

    // The fixed lists of "Ramo de Atividade" and "Código do Regime Tributário".
    tavro::db::Query *Q_Atividade = nullptr;
    tavro::db::DataSource *DS_Atividade = nullptr;
    tavro::db::Query *Q_Regime_Tributario = nullptr;
    tavro::db::DataSource *DS_RegimeTributario = nullptr;
    // The publication days of the SERASA reconciliation file.
    tavro::db::Query *Q_PublicacaoSerasa = nullptr;
    tavro::db::DataSource *DS_PublicacaoSerasa = nullptr;
    // The SPED bookkeeping forms.
    tavro::db::Query *Q_FormaEscrituracao = nullptr;
    tavro::db::DataSource *DS_FormaEscrituracao = nullptr;

    // The PIS/COFINS adjustment codes and credit types; the last two lists offer a row
    // "Nenhum" with code 0.
    tavro::db::Query *q_ajuste = nullptr;
    tavro::db::DataSource *ds_ajuste = nullptr;
    tavro::db::Query *qryCodigoAjuste = nullptr;
    tavro::db::DataSource *dsCodigoAjuste = nullptr;
    tavro::db::Query *qryTipoCredito = nullptr;
    tavro::db::DataSource *dsTipoCredito = nullptr;

    // The company's child rows, each list with cached updates written by its update
    // object: tax substitutes per state, substituted CFOPs, register-1601 bank histories
    // and ICMS fiscal benefits per CST.
    tavro::db::Query *Q_Substituto = nullptr;
    tavro::db::DataSource *DS_Substituto = nullptr;
    tavro::db::UpdateSql *Upd_Substituto = nullptr;
    tavro::db::Query *Qr_CFOP_Substituido = nullptr;
    tavro::db::DataSource *DS_CFOP_Substituido = nullptr;
    tavro::db::UpdateSql *Upd_CFOP_Substituido = nullptr;
    tavro::db::Query *Qr_HistoricoBancarioEFD = nullptr;
    tavro::db::DataSource *DS_HistoricoBancarioEFD = nullptr;
    tavro::db::UpdateSql *Upd_HistoricoBancarioEFD = nullptr;
    tavro::db::Query *qryEmpresaCST = nullptr;
    tavro::db::DataSource *dsEmpresaCST = nullptr;
    tavro::db::UpdateSql *udsEmpresaCST = nullptr;

    // The dialogs that edit one row of the tax substitutes and of the fiscal benefits,
    // created with the form and released with it.
    TF_EmpresaDetalheSubstitutoTributario *F_EmpresaDetalheSubstitutoTributario = nullptr;
    TF_EmpresaDetalheBeneficioFiscalICMS *F_EmpresaDetalheBeneficioFiscalICMS = nullptr;

    // The Fundersul account of the company or of its head office, with its cost centre
    // flag and cost objects.
    tavro::db::Query *Q_ContaContabil = nullptr;

    // The lists as the opening reads them again for the company on the form, each a
    // step of the opening: the four fixed lists; the tax substitutes; the fiscal
    // benefits; the bank histories; the adjustment codes; the credit types then the
    // adjustment codes with "Nenhum"; the substituted CFOPs.
    void reopenFixedLists();
    void reopenSubstitutes();
    void reopenFiscalBenefits();
    void reopenBankHistories();
    void reopenAdjustments();
    void reopenCreditTypesAndAdjustments();
    void reopenSubstitutedCfops();

    static constexpr const char *cnpjMask = "00.000.000\\/0000\\-00;0;_";

    // The tax and bookkeeping options: each takes the state to apply, true being editable
    // or enabled. They write to the company row only while it is being edited or inserted.
    // The six method rates of the presumed-credit adjustment.
    void habilitaCamposMetodos(bool Situacao);
    // The six fields of the automatic posting of that adjustment.
    void habilitaCamposMetodosAut(bool Situacao);
    // The register-1601 list buttons and permitted bank movements.
    void HabilitaCamposRegistro1601(bool Situacao);
    // The three sub-options of the automatic E110 adjustment.
    void HabilitaCamposDifalE110(bool Situacao);
    // The two CAT 66/2018 adjustment codes, from both of their check boxes.
    void HabilitaCamposPortariaCAT66();

    // Resolves the Fundersul account number conta for the company: its key into the
    // company row, and the cost object it requires, allows or excludes. Q_ContaContabil
    // stays on the account's row for the caller.
    void verifica_conta_contabil(double conta);

    // The page or control of that name; throws when the form has none.
    QWidget &namedControl(const QString &name);
    // Selects, from the outside in, every page that holds the named page or control, so
    // that it is in front.
    void bringToFront(const QString &name);

protected:
    // The code of a company already stored is not edited: the modify statement never
    // writes it, so a changed code would be silently lost.
    void FormShow() override;
    // An opening that may not save the company locks the actions of its lists until the
    // form is hidden.
    void FormActivate() override;
    void hideEvent(QHideEvent *event) override;

private:
    // The taxpayer number's label and mask for the person type chosen; none chosen
    // leaves them as they are.
    void showTaxpayerKind(int index);
    // A click on item index of "Tipo Pessoa" (the button's click comes before the group
    // takes the choice): a change of kind empties the number typed for the other kind.
    void DBRadioGroup1Click(int index);
    // CGC, the taxpayer number (CPF or CNPJ): checked when the configuration asks for it.
    void DBEdit12Exit();
    // INSCRICAO_ESTADUAL, the state registration: checked for a company "J" when asked for.
    void DBEdit13Exit();
    // RAZAO_SOCIAL, the legal name: an empty trade name (NOME_FANTASIA) takes it.
    void DBEdit2Exit();
    // "Utiliza Proxy": the proxy, its user and password are typed only when it is on;
    // turning it off while editing clears them.
    void DBCheckBox2Click(bool checked, bool editing);
    void showProxyControls(bool on);
    // "Servidor Autenticado": the purchasing and finance passwords only when it is on.
    void dbCheckServidorAutenticadoClick();
    // The point-of-sale mailbox only for a company with point-of-sale parameters.
    void showPointOfSaleMailbox();
    void DBImage1DblClick();
    void b_pgto_recebClick();
    // The code edits of page "Dados" with their lookup buttons.
    void setUpAddressLookups();
    void createFixedLists();
    // The option lists, the child-row lists with their grids, and the Fundersul account
    // query.
    void createDetailLists();
    // The company on the form: its code, null without one.
    QVariant companyCode() const;
    // The registration number is checked again when the row is stored: a state changed
    // after the number cannot store an invalid pair.
    void Q_SubstitutoBeforePost();
    // A benefit is stored only with its CST, and when the company has no other for that CST
    // and operation.
    void qryEmpresaCSTBeforePost();

    // The actions of the child lists. Each add saves the company first: while it is being
    // edited or inserted, Grava, then the row back into edit; a refused or failed save
    // stops the action before any lookup or dialog opens.
    void setUpListActions();
    using ListHandler = void (TF_EmpresaDetalhe::*)();
    // Each button of the lists with the handler it runs.
    std::vector<std::pair<QPushButton *, ListHandler>> listButtons() const;
    // The buttons and pop-up entries of the lists.
    QList<QObject *> childListActions() const;
    void saveCompanyFirst();
    void companyBackIntoEdit();
    // A row chosen in a lookup: inserted with its code, posted (written at once), and the
    // list read again.
    void addChildRow(tavro::db::Query &list, const QString &field, const QVariant &chosen);
    // After "Deseja excluir o registro?": deleted and written at once, the list read again.
    void deleteChildRow(tavro::db::Query &list);
    void b_adicionaClick();
    void b_modificaClick();
    void b_excluiClick();
    // The delete buttons are enabled with rows (the histories' also with "Gerar Registro
    // 1601").
    void Qr_CFOP_SubstituidoAfterOpen();
    void Btn_InserirCFOPSubstituidoClick();
    void Btn_ExcluirCFOPSubstituidoClick();
    void Qr_HistoricoBancarioEFDAfterOpen();
    void BtnInserirRegistro1601Click();
    void BtnExcluirRegistro1601Click();
    void btnInserirBeneficioFiscalClick();
    void btnAlterarBeneficioFiscalClick();
    void btnExcluirBeneficioFiscalClick();
    void grdEmpresaCSTDBTbDblClick();
    // Only with "Exige Código de Benefício Fiscal": the code table dialog on the company,
    // released and the benefit list read again however it ends.
    void btnAtualizacaoBeneficioClick();
    // A postal code must be one of the postal code table.
    void cepCheck();
    // The code edits of page "Parâmetros Vendas" with their lookup buttons.
    void setUpSalesLookups();
    // The billing commitment must be active and enabled for finance.
    void commitmentCheck();
    // The code edits of page "Parâmetros Financeiros" with their lookup buttons.
    void setUpFinancialLookups();
    // The five financial accounts: active ones of the company or of a company that has it
    // among its branches.
    QString companyAccountCondition() const;
    // column belongs to the company itself or to a company that has it among its branches.
    QString companyOrHeadOffice(const QString &column) const;
    void bankExit();
    void pefinExit();
    // The accounts of page "Contabilidade" and the two ISS tax types with their lookups.
    void setUpTaxLookups();
    // What the layout cannot say: the EFD profiles, capitals in the CAT 66/2018 codes and
    // the tax substitutes' pop-up menu.
    void setUpFiscalControls();

    // The rules of the tax and bookkeeping options, hung on their controls.
    void setUpFiscalRules();
    tavro::db::Query *companyRow() const;
    // Page "Fiscal" shown: "Fundepec" is only for a company of Goiás.
    void tabFiscalShow();
    // The adjustment code is asked only under the cumulative regime (item index 1).
    void rdgIncidenciaTributariaClick(int index);
    void cbxUtilizarMetodosClick(bool checked, bool editing);
    void cbxLancaAutomaticoClick(bool checked, bool editing);
    // The ICMS-differential choice of registers C197 and D197, kept when disabled.
    void showDifferentialChoices();
    void CkB_GeraAjusteDifalE110Click(bool checked, bool editing);
    void ckb_beneficioFiscalClick();
    // Page "Fundersul": shown only where the suite works with it.
    void showFundersulPage();
    // The five title codes are typed only when a payable title is generated.
    void enableFundersulTitle(bool on);
    void fundersulOpening();
    void gerarTituloPagarClick(bool checked, bool editing);
    // The Fundersul code edits with their lookup buttons.
    void setUpFundersul();
    // CONTA_FUNDERSUL, the Fundersul title's account: its description, key and the checks.
    void DBEdit83Exit();
    // OBJETO_CUSTO_FUNDERSUL, the title's cost object: its description; it must be active.
    void DBEdit86Exit();
    QString costObjectSelection();
    void lockCostObject(bool locked);

    std::unique_ptr<Ui::TF_EmpresaDetalhe> m_detail;
    int m_planoContasUnificado = 0;
    int m_utilizaFundersul = 0;
    // The list actions an opening that may not save locked, with their states before.
    std::vector<std::pair<QPointer<QObject>, bool>> m_lockedListActions;
};

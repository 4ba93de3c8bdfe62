/*
 * Builds the company record form: the generated panel, code lookups that check what is typed and
 * fill the matching description fields, fixed choice lists, focus-exit checks, and the payment,
 * tax-substitute and ICMS-benefit dialogs. The constructor wires the controls and lookups,
 * FormCreate then makes the dialogs, and setCompanySource binds every data control to the company
 * source the list hands over. setCompanySource can bind the payment dialog only after FormCreate
 * has made it. setConfigurationFlags stores the list's switches, which the commitment lookup reads
 * each time it builds its query and FormShow reads to set the commitment caption. FormShow moves
 * each page control back to a fixed tab and redraws the dependent controls from the current row at
 * every opening.
 */
#include "company/TF_EmpresaDetalhe.h"

#include "ui_TF_EmpresaDetalhe.h"

#include "company/dialogs/TF_EmpresaDetalheBeneficioFiscalICMS.h"
#include "company/dialogs/TF_EmpresaDetalhePagamentoRecebimento.h"
#include "company/dialogs/TF_EmpresaDetalheSubstitutoTributario.h"
#include "framework/CheckBoxRule.h"
#include "framework/ControlColours.h"
#include "lookup/CodeFieldLookup.h"
#include "module/core/DataRoutines.h"
#include "platform/checks/TaxpayerNumbers.h"
#include "platform/core/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Refusal.h"
#include "platform/widgets/BindDataControls.h"
#include "platform/widgets/CxDBMaskEdit.h"
#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBComboBox.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBImage.h"
#include "platform/widgets/DBLookupComboBox.h"
#include "platform/widgets/DBRadioGroup.h"
#include "platform/widgets/FieldLink.h"

#include <QAction>
#include <QFileDialog>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

// A configuration switch of the record form's checks: on only at exactly 1.
bool configuredOn(const QString &column)
{
    // A missing or null setting counts as off, and so does any number other than 1: a stored 2
    // also leaves the check off.
    const QVariant value = GetConfiguracao(column);
    return !value.isNull() && value.toInt() == 1;
}

// Gives null when the control has no data source or its source has no data set, so each caller can
// skip its work. Otherwise it gives the address of the named field.
tavro::db::Field *companyField(const tavro::db::DataSource *source, const QString &name)
{
    return source && source->dataSet() ? &source->dataSet()->fieldByName(name) : nullptr;
}

// The postal codes with their streets and cities, as the lookup lists them.
const char *const cepSelection
    = "SELECT /*PRG# 5998*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\","
      " C.DESCRICAO \"Cidade\", C.UF \"Estado\""
      " FROM TAVRO_FIN.CEP CEP, TAVRO_FIN.CIDADE C"
      " WHERE CEP.CODIGO_CIDADE = C.ID_CIDADE";

} // namespace

// The generated controls live on a plain panel that is added to the inherited client area. The
// rest of the form finds them through m_detail.
TF_EmpresaDetalhe::TF_EmpresaDetalhe(QWidget *owner)
    : TF_DetailGrid2(owner)
    , m_detail(std::make_unique<Ui::TF_EmpresaDetalhe>())
{
    setObjectName(QStringLiteral("F_EmpresaDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes da Empresa"));
    auto *panel = new QWidget;
    m_detail->setupUi(panel);
    clientArea()->layout()->addWidget(panel);

    // Only the user's click changes the person type's number: a row read with the other
    // type keeps its number.
    for (int i = 0; i < m_detail->DBRadioGroup1->items().size(); ++i) {
        // i is captured by value, so each button reports its own position in the group.
        // QAbstractButton::clicked fires on a user click but not when a loaded row sets the
        // button.
        connect(m_detail->DBRadioGroup1->button(i),
                &QAbstractButton::clicked,
                this,
                tavro::ui::guarded([this, i] { DBRadioGroup1Click(i); }));
    }
    // These run when focus leaves the taxpayer number, the state registration number and the
    // corporate name.
    m_detail->DBEdit12->setExitHandler([this] { DBEdit12Exit(); });
    m_detail->DBEdit13->setExitHandler([this] { DBEdit13Exit(); });
    m_detail->DBEdit2->setExitHandler([this] { DBEdit2Exit(); });
    // The state code is forced to upper case as it is typed, so the stored value has the same case
    // as the codes the state lookup lists. The host name is forced to lower case.
    m_detail->E_SIGLA->setCharCase(tavro::widgets::CharCase::Upper);
    m_detail->E_UF->setCharCase(tavro::widgets::CharCase::Upper);
    m_detail->E_HOST->setCharCase(tavro::widgets::CharCase::Lower);
    // One dialog is built here and reused for every logo pick. ExistingFile accepts only a file
    // that already exists, and the bitmap filter comes first in the list.
    LogoDialog = new QFileDialog(this, QStringLiteral("Logotipo"));
    LogoDialog->setObjectName(QStringLiteral("LogoDialog"));
    LogoDialog->setOption(QFileDialog::DontUseNativeDialog);
    LogoDialog->setFileMode(QFileDialog::ExistingFile);
    LogoDialog->setDefaultSuffix(QStringLiteral("bmp"));
    LogoDialog->setNameFilters(
        {QStringLiteral("Bitmaps (*.bmp)"), QStringLiteral("Imagens (*.bmp *.png *.jpg *.jpeg)")});
    connect(m_detail->DBImage1,
            &tavro::widgets::DBImage::doubleClicked,
            this,
            tavro::ui::guarded([this] { DBImage1DblClick(); }));
    // onCheckBoxChange passes whether the row is being edited as well as the new state.
    // DBCheckBox2Click clears the proxy fields only when both say so.
    onCheckBoxChange(m_detail->DBCheckBox2, this, [this](bool checked, bool editing) {
        DBCheckBox2Click(checked, editing);
    });
    // toggled also fires when a loaded row changes the box, so the password panels follow the data
    // as well as the user. FormShow calls the same handler once more for the first row.
    connect(m_detail->dbCheckServidorAutenticado,
            &QCheckBox::toggled,
            this,
            tavro::ui::guarded([this](bool) { dbCheckServidorAutenticadoClick(); }));
    // createFixedLists must run before the list sources below: DS_FormaEscrituracao is created
    // there and first attached to its control here.
    setUpAddressLookups();
    setUpSalesLookups();
    setUpFinancialLookups();
    setUpTaxLookups();
    setUpFiscalControls();
    setUpFiscalRules();
    setUpFundersul();
    createFixedLists();
    createDetailLists();
    setUpListActions();
    m_detail->E_FORMA_ESCRITURACAO_SPED->setListSource(DS_FormaEscrituracao);
    m_detail->E_CODIGO_AJUSTE_PIS_COFINS->setListSource(ds_ajuste);
    m_detail->E_METODO_AJUS_TIPO_CREDITO->setListSource(dsTipoCredito);
    m_detail->E_METODO_AJUS_CODIGO_AJUSTE->setListSource(dsCodigoAjuste);
}

TF_EmpresaDetalhe::~TF_EmpresaDetalhe()
{
    // Released before the lists their controls show.
    delete F_EmpresaDetalheSubstitutoTributario;
    delete F_EmpresaDetalheBeneficioFiscalICMS;
    // The adjustment query is closed between releasing the two dialogs that were given this form's
    // data sources and releasing the payment dialog.
    q_ajuste->close();
    delete F_EmpresaDetalhePagamentoRecebimento;
}

void TF_EmpresaDetalhe::FormCreate()
{
    // The base set-up runs first. The dialogs are made afterwards, so they exist before any button
    // can open them.
    TF_DetailGrid2::FormCreate();
    // setCompanySource binds this dialog only if it already exists, so the company source must be
    // handed over after FormCreate for the dialog to follow the company row.
    F_EmpresaDetalhePagamentoRecebimento = new TF_EmpresaDetalhePagamentoRecebimento(this);
    // The button is connected only after its dialog exists, so a click can never reach a null
    // dialog.
    connect(m_detail->b_pgto_receb, &QPushButton::clicked, this, tavro::ui::guarded([this] {
                b_pgto_recebClick();
            }));
    // Each child dialog gets this form's own data source for its rows and runs its own FormCreate
    // at once, because the form's FormCreate is the only place they are built.
    F_EmpresaDetalheSubstitutoTributario = new TF_EmpresaDetalheSubstitutoTributario(this,
                                                                                     DS_Substituto);
    F_EmpresaDetalheSubstitutoTributario->FormCreate();
    F_EmpresaDetalheBeneficioFiscalICMS = new TF_EmpresaDetalheBeneficioFiscalICMS(this,
                                                                                   dsEmpresaCST);
    F_EmpresaDetalheBeneficioFiscalICMS->FormCreate();
    // A child row is stored on its own: no company save that fails later takes it back.
    for (TF_DetailGrid2 *dialog :
         std::initializer_list<TF_DetailGrid2 *>{F_EmpresaDetalheSubstitutoTributario,
                                                 F_EmpresaDetalheBeneficioFiscalICMS})
        dialog->WriteTransaction = tavro::db::TransactionGuard::Mode::Own;
}

void TF_EmpresaDetalhe::setCompanySource(tavro::db::DataSource *source)
{
    // Every data control on the form, the code edits the lookups watch included, takes the list's
    // company source here. Lookups and exit checks reach the company row through their edit's
    // dataSource().
    tavro::widgets::bindDataControls(this, source);
    // Hidden between openings, the form need not follow every move of the list.
    tavro::widgets::FieldLink::loadWhenShown(this);
    if (F_EmpresaDetalhePagamentoRecebimento) {
        F_EmpresaDetalhePagamentoRecebimento->setCompanySource(source);
        tavro::widgets::FieldLink::loadWhenShown(F_EmpresaDetalhePagamentoRecebimento);
    }
}

void TF_EmpresaDetalhe::b_pgto_recebClick()
{
    F_EmpresaDetalhePagamentoRecebimento->exec();
}

// Both values are only stored. The commitment lookup reads the first each time it builds its
// query, and FormShow reads it for the caption, so new values take effect at the next lookup or
// opening.
void TF_EmpresaDetalhe::setConfigurationFlags(int planoContasUnificado, int utilizaFundersul)
{
    m_planoContasUnificado = planoContasUnificado;
    m_utilizaFundersul = utilizaFundersul;
}

void TF_EmpresaDetalhe::setUpAddressLookups()
{
    // The state lookup lists each UF with its name, and its description entry names the Estado
    // table, the Nome column and the DESCRICAO_UF field.
    new CodeFieldLookup(m_detail->E_UF,
                        m_detail->b_uf,
                        CodeLookup{[] {
                                       return QStringLiteral(
                                           "SELECT /*PRG# 5998*/ uf \"Código\","
                                           " Nome \"Descrição\" FROM Tavro_Mat.Estado");
                                   },
                                   1,
                                   2},
                        CodeDescription{QStringLiteral("TAVRO_MAT.Estado"),
                                        QStringLiteral("Nome"),
                                        QStringLiteral("UF"),
                                        {},
                                        QStringLiteral("DESCRICAO_UF"),
                                        false});
    // The country lookup follows the same pattern over Tavro_Fis.Pais and writes into NOME_PAIS.
    new CodeFieldLookup(m_detail->E_CODIGO_PAIS,
                        m_detail->b_pais,
                        CodeLookup{[] {
                                       return QStringLiteral(
                                           "SELECT /*PRG# 5998*/ codigo_pais \"Código\","
                                           " descricao \"Nome\" FROM Tavro_Fis.Pais");
                                   },
                                   1,
                                   2},
                        CodeDescription{QStringLiteral("TAVRO_FIS.Pais"),
                                        QStringLiteral("descricao"),
                                        QStringLiteral("codigo_pais"),
                                        {},
                                        QStringLiteral("NOME_PAIS"),
                                        true});
    // The postal code has no description: its exit only checks it.
    auto *cep = new CodeFieldLookup(m_detail->E_CEP,
                                    m_detail->b_cep,
                                    CodeLookup{[] { return QString::fromLatin1(cepSelection); },
                                               1,
                                               3},
                                    CodeDescription{});
    // On exit the postal code is only checked against the CEP table, and cepCheck refuses one that
    // is not there.
    cep->setCheck([this] { cepCheck(); });
}

QString TF_EmpresaDetalhe::companyOrHeadOffice(const QString &column) const
{
    // The company code goes into the text as a whole number: a floating-point text of a
    // large code could round to another company.
    return QStringLiteral("(%1 = %2 OR %1 IN (SELECT e.codigo_empresa FROM tavro_fis.filial e"
                          " WHERE e.codigo_empresa_filial = %2))")
        .arg(column)
        .arg(static_cast<qint64>(companyCode().toDouble()));
}

// For company 12 this gives the condition above followed by " AND Ativa = 1", which adds the
// active-account filter.
QString TF_EmpresaDetalhe::companyAccountCondition() const
{
    // An account of the company itself or of a company that has it among its branches.
    return companyOrHeadOffice(QStringLiteral("codigo_empresa")) + QStringLiteral(" AND Ativa = 1");
}

void TF_EmpresaDetalhe::setUpFinancialLookups()
{
    // Only active last-level accounts are offered; one typed by hand may have children.
    const auto accountLookup = [this] {
        return CodeLookup{[this] {
                              return QStringLiteral(
                                         "SELECT /*PRG# 5998*/ Conta \"Conta Contábil\","
                                         " Descricao \"Descrição\" FROM TAVRO_FIS.Conta_Contabil"
                                         " WHERE %1 AND tavro_fis.pkg_conta_contabil."
                                         "possui_filhos(codigo_conta_contabil) = 0")
                                  .arg(companyAccountCondition());
                          },
                          1,
                          2};
    };
    // The description entry takes the company condition as a function too, so the description
    // lookup also follows the current company when the account is checked.
    const auto accountDescription = [this](const char *descriptionField) {
        return CodeDescription{QStringLiteral("TAVRO_FIS.Conta_Contabil"),
                               QStringLiteral("Descricao"),
                               QStringLiteral("Conta"),
                               [this] { return companyAccountCondition(); },
                               QString::fromLatin1(descriptionField),
                               true};
    };
    // The five financial accounts (fine, late interest, discount, rebate and expense) share the
    // same lookup and differ only in the field that takes the description.
    new CodeFieldLookup(m_detail->E_NUMERO_CONTA_MULTA,
                        m_detail->b_multa,
                        accountLookup(),
                        accountDescription("DESCRICAO_MULTA"));
    new CodeFieldLookup(m_detail->E_NUMERO_CONTA_MORA,
                        m_detail->b_mora,
                        accountLookup(),
                        accountDescription("DESCRICAO_MORA"));
    new CodeFieldLookup(m_detail->E_NUMERO_CONTA_DESCONTO,
                        m_detail->b_desconto,
                        accountLookup(),
                        accountDescription("DESCRICAO_DESCONTO"));
    new CodeFieldLookup(m_detail->E_NUMERO_CONTA_ABATIMENTO,
                        m_detail->b_abatimento,
                        accountLookup(),
                        accountDescription("DESCRICAO_ABATIMENTO"));
    new CodeFieldLookup(m_detail->E_NUMERO_CONTA_DESPESA,
                        m_detail->b_despesa,
                        accountLookup(),
                        accountDescription("DESCRICAO_DESPESA"));

    // Payment and receipt histories list the same bank history table. Only their description
    // fields differ.
    const auto historyLookup = [] {
        return CodeLookup{[] {
                              return QStringLiteral(
                                  "SELECT /*PRG# 5998*/ Codigo_Historico_Bancario \"Código\","
                                  " Descricao \"Descrição\" FROM Tavro_Fin.Historico_Bancario");
                          },
                          1,
                          2};
    };
    const auto historyDescription = [](const char *descriptionField) {
        return CodeDescription{QStringLiteral("TAVRO_FIN.Historico_Bancario"),
                               QStringLiteral("Descricao"),
                               QStringLiteral("Codigo_Historico_Bancario"),
                               {},
                               QString::fromLatin1(descriptionField),
                               true};
    };
    new CodeFieldLookup(m_detail->E_CODIGO_HISTORICO,
                        m_detail->b_hist_pgto,
                        historyLookup(),
                        historyDescription("DESCRICAO_HIST_PGTO"));
    new CodeFieldLookup(m_detail->E_CODIGO_HISTORICO_RECEBIMENTO,
                        m_detail->b_hist_rec,
                        historyLookup(),
                        historyDescription("DESCRICAO_HIST_REC"));
    new CodeFieldLookup(m_detail->E_CODIGO_INDICE,
                        m_detail->b_indice,
                        CodeLookup{[] {
                                       return QStringLiteral(
                                           "SELECT /*PRG# 5998*/ Codigo_Indice \"Código\","
                                           " Descricao \"Descrição\" FROM Tavro_Fin.Indice");
                                   },
                                   1,
                                   2},
                        CodeDescription{QStringLiteral("TAVRO_FIN.Indice"),
                                        QStringLiteral("Descricao"),
                                        QStringLiteral("Codigo_Indice"),
                                        {},
                                        QStringLiteral("DESCRICAO_INDICE"),
                                        true});
    // The bank lookup has no description entry: bankExit fills the bank name itself.
    auto *bank
        = new CodeFieldLookup(m_detail->E_CODIGO_BANCO,
                              m_detail->b_banco,
                              CodeLookup{[] {
                                             return QStringLiteral(
                                                 "SELECT /*PRG# 5998*/ CODIGO_BANCO \"Código\","
                                                 " NOME \"Nome do Banco\" FROM Tavro_Fin.Banco");
                                         },
                                         1,
                                         2},
                              CodeDescription{});
    // Only the button looks a bank up; a bank code that does not exist is emptied.
    bank->setF3Enabled(false);
    bank->setExitSteps([this] { bankExit(); });

    // The PEFIN nature is forced to upper case before its lookup is wired, so pefinExit reads the
    // text already converted.
    m_detail->E_NATUREZA_OPERACAO_PEFIN->setCharCase(tavro::widgets::CharCase::Upper);
    auto *pefin = new CodeFieldLookup(m_detail->E_NATUREZA_OPERACAO_PEFIN,
                                      m_detail->b_natureza_pefin,
                                      CodeLookup{[] {
                                                     return QStringLiteral(
                                                         "SELECT /*PRG# 5998*/ CODIGO \"Código\","
                                                         " DESCRICAO \"Descrição\""
                                                         " FROM tavro_fin.natureza_pefin");
                                                 },
                                                 1,
                                                 2},
                                      CodeDescription{});
    // A PEFIN nature that does not exist is emptied.
    pefin->setExitSteps([this] { pefinExit(); });
}

void TF_EmpresaDetalhe::pefinExit()
{
    // The field is reached through the edit's own data source, so a form not yet bound has no
    // source and the step returns at once.
    tavro::db::DataSource *company = m_detail->E_NATUREZA_OPERACAO_PEFIN->dataSource();
    auto *code = companyField(company, QStringLiteral("NATUREZA_OPERACAO_PEFIN"));
    auto *description = companyField(company, QStringLiteral("DESCRICAO_NATUREZA_PEFIN"));
    if (!code || !description)
        return;
    const QString table = QStringLiteral("TAVRO_FIN.NATUREZA_PEFIN");
    const QString key = QStringLiteral("CODIGO");
    // The typed code is written back with the key value read for it. For a code with no row the
    // code field is emptied, and the description is then looked up with the emptied code.
    code->setValue(GetValorCampo(table, key, key, QString(), code->asString()));
    description->setValue(
        GetValorCampo(table, QStringLiteral("DESCRICAO"), key, QString(), code->asString()));
}

// Works the same way as pefinExit, but reads the code as a number. The name field is found by the
// name "Nome do Banco".
void TF_EmpresaDetalhe::bankExit()
{
    tavro::db::DataSource *company = m_detail->E_CODIGO_BANCO->dataSource();
    auto *code = companyField(company, QStringLiteral("CODIGO_BANCO"));
    auto *name = companyField(company, QStringLiteral("Nome do Banco"));
    if (!code || !name)
        return;
    const QString table = QStringLiteral("TAVRO_FIN.BANCO");
    const QString key = QStringLiteral("CODIGO_BANCO");
    code->setValue(GetValorCampo(table, key, key, QString(), code->asFloat()));
    name->setValue(GetValorCampo(table, QStringLiteral("NOME"), key, QString(), code->asFloat()));
}

void TF_EmpresaDetalhe::setUpSalesLookups()
{
    // The invoice, in-state, out-of-state and export natures share one lookup over
    // Natureza_Operacao and differ only in their description fields.
    const auto natureLookup = [] {
        return CodeLookup{[] {
                              return QStringLiteral(
                                  "SELECT /*PRG# 5998*/ Codigo_Natureza_Operacao \"Código\","
                                  " Nome \"Descrição\" FROM Tavro_Mat.Natureza_Operacao");
                          },
                          1,
                          2};
    };
    const auto natureDescription = [](const char *descriptionField) {
        return CodeDescription{QStringLiteral("TAVRO_MAT.Natureza_Operacao"),
                               QStringLiteral("Nome"),
                               QStringLiteral("Codigo_Natureza_Operacao"),
                               {},
                               QString::fromLatin1(descriptionField),
                               true};
    };
    new CodeFieldLookup(m_detail->E_CODIGO_NATUREZA_FATURA,
                        m_detail->b_natureza_fatura,
                        natureLookup(),
                        natureDescription("DESCRICAO_FATURA"));
    new CodeFieldLookup(m_detail->E_NATUREZA_DENTRO_ESTADO,
                        m_detail->b_dentro_estado,
                        natureLookup(),
                        natureDescription("DESCRICAO_DENTRO_ESTADO"));
    new CodeFieldLookup(m_detail->E_NATUREZA_FORA_ESTADO,
                        m_detail->b_fora_estado,
                        natureLookup(),
                        natureDescription("DESCRICAO_FORA_ESTADO"));
    new CodeFieldLookup(m_detail->E_NATUREZA_EXPORTACAO,
                        m_detail->b_exportacao,
                        natureLookup(),
                        natureDescription("DESCRICAO_EXPORTACAO"));
    new CodeFieldLookup(m_detail->E_CODIGO_TIPO_BAIXA_DEVOLUCAO,
                        m_detail->b_baixa_devolucao,
                        CodeLookup{[] {
                                       return QStringLiteral(
                                           "SELECT /*PRG# 5998*/ Codigo_Tipo_Baixa \"Código\","
                                           " Descricao \"Descrição\" FROM Tavro_Fin.Tipo_Baixa");
                                   },
                                   1,
                                   2},
                        CodeDescription{QStringLiteral("TAVRO_FIN.Tipo_Baixa"),
                                        QStringLiteral("Descricao"),
                                        QStringLiteral("Codigo_Tipo_Baixa"),
                                        {},
                                        QStringLiteral("DESCRICAO_BAIXA"),
                                        true});
    // With the unified chart of accounts a commitment's code is an account number: only
    // last-level accounts are offered.
    auto *commitment = new CodeFieldLookup(
        m_detail->E_EMPENHO_FATURA,
        m_detail->b_empenho_fatura,
        CodeLookup{[this] {
                       // Lists only commitments that are active and enabled for finance. DISTINCT
                       // keeps a code once even when the account join below matches it more than
                       // once.
                       QString sql = QStringLiteral(
                           "SELECT /*PRG# 5998*/ DISTINCT x.* FROM (SELECT Codigo_Empenho"
                           " \"Código\", Descricao \"Descrição\" FROM Tavro_Ger.Empenho"
                           " WHERE ativo = 1 AND tipo_empenho_financeiro = 1) x");
                       // Only a stored 1 adds the join. The list is then cut to codes that equal
                       // the number of an account with no child accounts.
                       if (m_planoContasUnificado == 1)
                           sql += QStringLiteral(
                               ", tavro_fis.conta_contabil cc WHERE x.\"Código\" = cc.conta"
                               " AND tavro_fis.pkg_conta_contabil.possui_filhos("
                               "cc.codigo_conta_contabil) = 0");
                       return sql;
                   },
                   1,
                   2},
        CodeDescription{QStringLiteral("TAVRO_GER.Empenho"),
                        QStringLiteral("Descricao"),
                        QStringLiteral("Codigo_Empenho"),
                        {},
                        QStringLiteral("DESCRICAO_EMPENHO"),
                        true});
    // The commitment check runs on exit, after the lookup.
    commitment->setCheck([this] { commitmentCheck(); });
}

void TF_EmpresaDetalhe::commitmentCheck()
{
    // The edit's text is checked, not the field. An empty edit is accepted without a query.
    const QString code = m_detail->E_EMPENHO_FATURA->text();
    if (code.isEmpty())
        return;
    tavro::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(QStringLiteral("SELECT /*PRG# 5998*/ ativo, tipo_empenho_financeiro"
                                    " FROM tavro_ger.empenho"
                                    " WHERE codigo_empenho = :codigo_empenho"));
    // The code is bound as a parameter rather than written into the SQL text.
    query.paramByName(QStringLiteral("codigo_empenho")).setAsString(code);
    query.open();
    // No row reads as an inactive commitment.
    const bool active = !query.isEmpty()
                        && query.fieldByName(QStringLiteral("ativo")).asInteger() != 0;
    if (!active) {
        tavro::ui::refuse(QStringLiteral("Empenho Desativado!!"), tavro::ui::MessageIcon::Warning);
    }
    // The finance check reads the same query, so an unknown code is judged by both checks.
    if (query.fieldByName(QStringLiteral("tipo_empenho_financeiro")).asInteger() == 0) {
        tavro::ui::refuse(QStringLiteral("Empenho não ativado para Financeiro!!"),
                          tavro::ui::MessageIcon::Warning);
    }
}

void TF_EmpresaDetalhe::createFixedLists()
{
    // The activity, tax regime, SERASA publication and bookkeeping lists are fixed rows selected
    // from DUAL, so they need no table of their own.
    Q_Atividade = new tavro::db::Query(this);
    Q_Atividade->setObjectName(QStringLiteral("Q_Atividade"));
    Q_Atividade->setDatabaseName(QStringLiteral("Data_Base"));
    Q_Atividade->setSqlText(
        QStringLiteral("SELECT /*PRG# 5998*/ 'AGRI' SIGLA, 'AGRICOLA' DESCRICAO FROM DUAL"
                       " UNION SELECT 'ESCO', 'ESCOLA' FROM DUAL"
                       " UNION SELECT 'FRIG', 'FRIGORIFICO' FROM DUAL"
                       " UNION SELECT 'USIN', 'USINA' FROM DUAL"
                       " UNION SELECT 'SOAP', 'SABAO' FROM DUAL"
                       " UNION SELECT 'OUTR', 'OUTROS' FROM DUAL"
                       " UNION SELECT 'TRAN', 'TRANSPORTADORA' FROM DUAL"));
    DS_Atividade = new tavro::db::DataSource(this);
    DS_Atividade->setObjectName(QStringLiteral("DS_Atividade"));
    DS_Atividade->setDataSet(Q_Atividade);
    // Each control gets its list source as soon as the source exists. The bookkeeping source is
    // the exception: the constructor attaches it after this returns.
    m_detail->E_RAMO_ATIVIDADE->setListSource(DS_Atividade);

    Q_Regime_Tributario = new tavro::db::Query(this);
    Q_Regime_Tributario->setObjectName(QStringLiteral("Q_Regime_Tributario"));
    Q_Regime_Tributario->setDatabaseName(QStringLiteral("Data_Base"));
    // The regime's CODIGO is a number from 1 to 3, and each description starts with its own
    // number.
    Q_Regime_Tributario->setSqlText(QStringLiteral(
        "SELECT /*PRG# 5998*/ 1 CODIGO, '1 - Simples Nacional' DESCRICAO FROM DUAL"
        " UNION SELECT 2, '2 - Simples Nacional -Excesso de sublimite de receita bruta'"
        " FROM DUAL"
        " UNION SELECT 3, '3 - Regime Normal' FROM DUAL"));
    DS_RegimeTributario = new tavro::db::DataSource(this);
    DS_RegimeTributario->setObjectName(QStringLiteral("DS_RegimeTributario"));
    DS_RegimeTributario->setDataSet(Q_Regime_Tributario);
    m_detail->E_REGIME_TRIBUTARIO->setListSource(DS_RegimeTributario);

    Q_PublicacaoSerasa = new tavro::db::Query(this);
    Q_PublicacaoSerasa->setObjectName(QStringLiteral("Q_PublicacaoSerasa"));
    Q_PublicacaoSerasa->setDatabaseName(QStringLiteral("Data_Base"));
    Q_PublicacaoSerasa->setSqlText(
        QStringLiteral("SELECT /*PRG# 5998*/ 1 CODIGO, '1º Sábado do Mês' DESCRICAO FROM DUAL"
                       " UNION ALL SELECT 2, '2º Sábado do Mês' FROM DUAL"
                       " UNION ALL SELECT 3, '3º Sábado do Mês' FROM DUAL"));
    DS_PublicacaoSerasa = new tavro::db::DataSource(this);
    DS_PublicacaoSerasa->setObjectName(QStringLiteral("DS_PublicacaoSerasa"));
    DS_PublicacaoSerasa->setDataSet(Q_PublicacaoSerasa);
    m_detail->E_PUBLICACAO_CONCILIA_SERASA->setListSource(DS_PublicacaoSerasa);

    Q_FormaEscrituracao = new tavro::db::Query(this);
    Q_FormaEscrituracao->setObjectName(QStringLiteral("Q_FormaEscrituracao"));
    Q_FormaEscrituracao->setDatabaseName(QStringLiteral("Data_Base"));
    Q_FormaEscrituracao->setSqlText(QStringLiteral(
        "SELECT /*PRG# 5998*/ 'G' CODIGO,"
        " 'G - Livro Diário (Completo, sem escrituração auxiliar)' DESCRICAO FROM DUAL"
        " UNION ALL SELECT 'R', 'R - Livro Diário com Escrituração Resumida"
        " (com escrituração auxiliar)' FROM DUAL"
        " UNION ALL SELECT 'A', 'A - Livro Diário Auxiliar ao Diário com Escrituração"
        " Resumida' FROM DUAL"
        " UNION ALL SELECT 'B', 'B - Livro Balancetes Diários e Balanços' FROM DUAL"
        " UNION ALL SELECT 'Z', 'Z - Razão Auxiliar' FROM DUAL"));
    DS_FormaEscrituracao = new tavro::db::DataSource(this);
    DS_FormaEscrituracao->setObjectName(QStringLiteral("DS_FormaEscrituracao"));
    DS_FormaEscrituracao->setDataSet(Q_FormaEscrituracao);
}

// Runs the lookup's own postal code query with one more condition, so it accepts exactly the
// postal codes that the list could offer.
void TF_EmpresaDetalhe::cepCheck()
{
    tavro::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(QString::fromLatin1(cepSelection) + QStringLiteral(" AND CEP.CEP = :CEP"));
    // A form with no bound source binds an empty string, which matches no row and is refused.
    tavro::db::Field *cep = companyField(m_detail->E_CEP->dataSource(), QStringLiteral("CEP"));
    query.paramByName(QStringLiteral("CEP")).setAsString(cep ? cep->asString() : QString());
    query.open();
    if (query.isEmpty()) {
        tavro::ui::refuse(QStringLiteral("Cep inválido ou não cadastrado"),
                          tavro::ui::MessageIcon::Error);
    }
}

// Index 0 shows CPF with no edit mask, and index 1 shows CNPJ with the CNPJ mask. Any other index,
// such as -1 with no item chosen, leaves the caption and mask as they were.
void TF_EmpresaDetalhe::showTaxpayerKind(int index)
{
    if (index == 0) {
        m_detail->L_CGC->setText(QStringLiteral("CPF"));
        m_detail->DBEdit12->setEditMask(QString());
    } else if (index == 1) {
        m_detail->L_CGC->setText(QStringLiteral("CNPJ"));
        m_detail->DBEdit12->setEditMask(QString::fromLatin1(cnpjMask));
    }
}

// A changed kind empties the stored number, because a number typed for one kind would not pass the
// other kind's check.
void TF_EmpresaDetalhe::DBRadioGroup1Click(int index)
{
    // The item already chosen, clicked again, is no change of kind: its number stays.
    if (index != m_detail->DBRadioGroup1->itemIndex()) {
        if (tavro::db::Field *cgc = companyField(m_detail->DBEdit12->dataSource(),
                                                 QStringLiteral("CGC")))
            cgc->clear();
    }
    // Any index other than 0 is shown as CNPJ.
    showTaxpayerKind(index == 0 ? 0 : 1);
}

void TF_EmpresaDetalhe::DBEdit12Exit()
{
    // With validar_cnpj_cpf off, any text is accepted.
    if (!configuredOn(QStringLiteral("validar_cnpj_cpf")))
        return;
    const QString text = m_detail->DBEdit12->text();
    // Both checks run on the same text, and the group's current item decides which of the two
    // results counts.
    const bool cpf = tavro::checks::isValidCpf(text);
    const bool cnpj = tavro::checks::isValidCnpj(text);
    if (m_detail->DBRadioGroup1->itemIndex() == 0) {
        if (!cpf) {
            tavro::ui::refuse(QStringLiteral("CPF Inválido !"), tavro::ui::MessageIcon::None);
        }
    } else if (!cnpj) {
        tavro::ui::refuse(QStringLiteral("CNPJ Inválido !"), tavro::ui::MessageIcon::None);
    }
}

void TF_EmpresaDetalhe::DBEdit13Exit()
{
    const tavro::db::DataSource *source = m_detail->DBEdit13->dataSource();
    // Only a legal person, TIPO_PESSOA "J", has its state registration checked, and only when
    // validar_inscricao_estadual is on. A form with no bound source returns early.
    tavro::db::Field *kind = companyField(source, QStringLiteral("TIPO_PESSOA"));
    if (!kind || kind->asString() != u"J"
        || !configuredOn(QStringLiteral("validar_inscricao_estadual")))
        return;
    const QString number = companyField(source, QStringLiteral("INSCRICAO_ESTADUAL"))->asString();
    const QString uf = companyField(source, QStringLiteral("UF"))->asString();
    // The number is checked against the company's state, because the rule depends on the UF. A
    // result of 1 is refused, and any other result is accepted.
    if (ValidaInscricaoEstadual(number, uf) == 1) {
        tavro::ui::refuse(QStringLiteral("A Inscrição Estadual não é válida !"),
                          tavro::ui::MessageIcon::Error);
    }
}

void TF_EmpresaDetalhe::DBEdit2Exit()
{
    const tavro::db::DataSource *source = m_detail->DBEdit2->dataSource();
    tavro::db::Field *fantasia = companyField(source, QStringLiteral("NOME_FANTASIA"));
    // Only an empty trade name takes the corporate name, so a trade name already typed is never
    // overwritten.
    if (fantasia && fantasia->isNull())
        fantasia->setValue(companyField(source, QStringLiteral("RAZAO_SOCIAL"))->value());
}

void TF_EmpresaDetalhe::showProxyControls(bool on)
{
    for (QWidget *edit : {static_cast<QWidget *>(m_detail->E_PROXY),
                          static_cast<QWidget *>(m_detail->E_USUARIO_SINTEGRA),
                          static_cast<QWidget *>(m_detail->E_SENHA_SINTEGRA)}) {
        // The three controls are enabled together. Disabled ones take the menu colour instead of
        // the window colour, so they look inactive.
        edit->setEnabled(on);
        paintBackground(edit, on ? SystemColour::Window : SystemColour::Menu);
    }
}

void TF_EmpresaDetalhe::DBCheckBox2Click(bool checked, bool editing)
{
    showProxyControls(checked);
    // Ticking the box, or a change that comes from loading a row, only changes how the controls
    // look.
    if (checked || !editing)
        return;
    const tavro::db::DataSource *source = m_detail->DBCheckBox2->dataSource();
    // Clearing the box while editing empties the proxy and SINTEGRA user and password, so the
    // saved row keeps no credentials it no longer uses.
    for (const char *column : {"PROXY", "USUARIO_SINTEGRA", "SENHA_SINTEGRA"})
        companyField(source, QString::fromLatin1(column))->clear();
}

void TF_EmpresaDetalhe::dbCheckServidorAutenticadoClick()
{
    // Both password panels follow the authenticated-server box together.
    const bool on = m_detail->dbCheckServidorAutenticado->isChecked();
    m_detail->Panel_SenhaCompras->setVisible(on);
    m_detail->Panel_SenhaFinanceiro->setVisible(on);
}

void TF_EmpresaDetalhe::showPointOfSaleMailbox()
{
    tavro::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSqlText(QStringLiteral("SELECT /*PRG# 5998*/ 1 FROM TAVRO_PDV.PARAMETRO_EMPRESA"
                                    " WHERE CODIGO_EMPRESA = :codigo_empresa"));
    // The company code is rounded to a whole number before it is bound, so 12.0 binds as 12.
    const double code = MainTable->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    query.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(qRound64(code));
    query.open();
    // The point-of-sale mailbox controls are shown only when the company has a row in
    // TAVRO_PDV.PARAMETRO_EMPRESA. Otherwise all five are hidden.
    const bool shown = !query.isEmpty();
    for (QWidget *control : {static_cast<QWidget *>(m_detail->L_EMAIL_PDV),
                             static_cast<QWidget *>(m_detail->E_EMAIL_PDV),
                             static_cast<QWidget *>(m_detail->DBCheckGravarSenhaPDV),
                             static_cast<QWidget *>(m_detail->E_SENHA_PDV),
                             static_cast<QWidget *>(m_detail->Panel_SenhaPDV)})
        control->setVisible(shown);
}

QWidget &TF_EmpresaDetalhe::namedControl(const QString &name)
{
    // findChild searches all descendants by object name, so any control of the generated panel can
    // be found.
    QWidget *control = findChild<QWidget *>(name);
    // A name with no control throws an error that quotes the name, so callers never receive a null
    // control.
    if (!control)
        throw tavro::Error(QStringLiteral("Componente %1 não encontrado").arg(name));
    return *control;
}

void TF_EmpresaDetalhe::bringToFront(const QString &name)
{
    tavro::ui::bringToFront(&namedControl(name));
}

void TF_EmpresaDetalhe::DBImage1DblClick()
{
    // A cancelled dialog, or one with no file chosen, leaves the current logo untouched.
    if (LogoDialog->exec() != QDialog::Accepted || LogoDialog->selectedFiles().isEmpty())
        return;
    // Only the first selected file is loaded, straight into the bound image control.
    m_detail->DBImage1->loadFromFile(LogoDialog->selectedFiles().constFirst());
}

void TF_EmpresaDetalhe::FormShow()
{
    // The company code is set as the first field before the base show runs.
    FirstTabField = m_detail->E_CODIGO_EMPRESA;
    // The code of a row being edited is read-only, while a new row can take any code. Without a
    // main table the edit stays writable.
    m_detail->E_CODIGO_EMPRESA->setReadOnly(MainTable
                                            && MainTable->state() == tavro::db::DataSetState::Edit);
    TF_DetailGrid2::FormShow();
    // Each page control goes back to a fixed tab at every opening, whatever tab was left open last
    // time.
    m_detail->PageControl1->setCurrentWidget(m_detail->TabSheet_Dados);
    m_detail->PageControl_Fiscal->setCurrentWidget(m_detail->TabSheet_NovaGia);
    m_detail->PageControl_ContabeisFiscais->setCurrentWidget(m_detail->TabSheet_Contabilidade);
    // The controls below are redrawn from the current row after the base show. Their handlers
    // react only to changes, and a row loaded while the form was hidden triggers none.
    showTaxpayerKind(m_detail->DBRadioGroup1->itemIndex());
    reopenSubstitutes();
    reopenFiscalBenefits();
    reopenFixedLists();
    reopenBankHistories();
    showProxyControls(m_detail->DBCheckBox2->isChecked());
    dbCheckServidorAutenticadoClick();
    reopenAdjustments();
    // With the unified chart of accounts the billing titles are committed to an account.
    const bool unified = m_planoContasUnificado != 0;
    m_detail->L_EMPENHO_FATURA->setText(unified
                                            ? QStringLiteral("Conta Contábil Título Faturamento")
                                            : QStringLiteral("Empenho Título Faturamento"));
    showFundersulPage();
    rdgIncidenciaTributariaClick(m_detail->rdgIncidenciaTributaria->itemIndex());
    // The point-of-sale query reads the company code from MainTable, so it is skipped when there
    // is none.
    if (MainTable)
        showPointOfSaleMailbox();
    showDifferentialChoices();
    reopenCreditTypesAndAdjustments();
    habilitaCamposMetodos(m_detail->cbxUtilizarMetodos->isChecked());
    habilitaCamposMetodosAut(m_detail->cbxLancaAutomatico->isChecked());
    ckb_beneficioFiscalClick();
    HabilitaCamposRegistro1601(m_detail->chkRegistro1601->isChecked());
    m_detail->PageControl_EFD->setCurrentWidget(m_detail->TabSheet_Registro1601);
    HabilitaCamposDifalE110(m_detail->CkB_GeraAjusteDifalE110->isChecked());
    reopenSubstitutedCfops();
    HabilitaCamposPortariaCAT66();
}

void TF_EmpresaDetalhe::setUpTaxLookups()
{
    // Any account with the number, whatever its company or state: these accounts are
    // only posted to, never checked here.
    const auto accountLookup = [] {
        // Lists account number, description and classification with no filter on company or active
        // state.
        return CodeLookup{[] {
                              return QStringLiteral(
                                  "SELECT /*PRG# 5998*/ conta \"Conta\","
                                  " Descricao \"Descrição\", classificacao \"Classificação\""
                                  " FROM Tavro_Fis.Conta_Contabil");
                          },
                          1,
                          2};
    };
    const auto accountDescription = [](const char *descriptionField) {
        return CodeDescription{QStringLiteral("TAVRO_FIS.Conta_Contabil"),
                               QStringLiteral("Descricao"),
                               QStringLiteral("Conta"),
                               {},
                               QString::fromLatin1(descriptionField),
                               true};
    };
    // The INSS, PIS, IRRF, COFINS, ICMS and FUNRURAL accounts share this lookup and differ only in
    // their description fields.
    new CodeFieldLookup(m_detail->E_CONTA_INSS,
                        m_detail->b_inss,
                        accountLookup(),
                        accountDescription("DESCRICAO_INSS"));
    new CodeFieldLookup(m_detail->E_CONTA_PIS,
                        m_detail->b_pis,
                        accountLookup(),
                        accountDescription("DESCRICAO_PIS"));
    new CodeFieldLookup(m_detail->E_CONTA_IRRF,
                        m_detail->b_irrf,
                        accountLookup(),
                        accountDescription("DESCRICAO_IRRF"));
    new CodeFieldLookup(m_detail->E_CONTA_CONFINS,
                        m_detail->b_cofins,
                        accountLookup(),
                        accountDescription("DESCRICAO_CONFINS"));
    new CodeFieldLookup(m_detail->E_CONTA_ICMS,
                        m_detail->b_icms,
                        accountLookup(),
                        accountDescription("DESCRICAO_ICMS"));
    new CodeFieldLookup(m_detail->E_CONTA_FUNRURAL,
                        m_detail->b_funrural,
                        accountLookup(),
                        accountDescription("DESCRICAO_FUNRURAL"));

    const auto taxTypeLookup = [] {
        return CodeLookup{[] {
                              // Tax types are listed in order of their descriptions (ORDER BY 2).
                              return QStringLiteral(
                                  "SELECT /*PRG# 5998*/ T.CODIGO_TIPO_IMPOSTO \"Código\","
                                  " T.DESCRICAO \"Descrição\" FROM TAVRO_FIS.TIPO_IMPOSTO T"
                                  " ORDER BY 2");
                          },
                          1,
                          2};
    };
    const auto taxTypeDescription = [](const char *descriptionField) {
        return CodeDescription{QStringLiteral("TAVRO_FIS.TIPO_IMPOSTO"),
                               QStringLiteral("DESCRICAO"),
                               QStringLiteral("CODIGO_TIPO_IMPOSTO"),
                               {},
                               QString::fromLatin1(descriptionField),
                               true};
    };
    // ISS and retained ISS take their codes from the same tax-type list.
    new CodeFieldLookup(m_detail->E_CODIGO_TIPO_IMPOSTO_ISS,
                        m_detail->b_tipo_imposto_iss,
                        taxTypeLookup(),
                        taxTypeDescription("DESC_TIPO_IMPOSTO_ISS"));
    new CodeFieldLookup(m_detail->E_CODIGO_TIPO_IMPOSTO_ISS_RETIDO,
                        m_detail->b_tipo_imposto_iss_retido,
                        taxTypeLookup(),
                        taxTypeDescription("DESC_TIPO_IMPOSTO_ISS_RETIDO"));
}

void TF_EmpresaDetalhe::setUpFiscalControls()
{
    // The EFD profile can only be A, B or C.
    m_detail->E_PERFIL_EFD->setItems(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The two CAT 66 adjustment codes are forced to upper case as they are typed.
    m_detail->E_COD_AJUSTE_ISENTAS_OUT_PCAT66->setCharCase(tavro::widgets::CharCase::Upper);
    m_detail->E_COD_AJUSTE_ICMS_ST_PCAT66->setCharCase(tavro::widgets::CharCase::Upper);

    // The pop-up menu of the tax substitutes does what the buttons beside the list do.
    auto *menu = new QMenu(m_detail->grdSubstituto);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    const struct
    {
        const char *name;
        QString caption;
        QKeySequence shortcut;
        QPushButton *button;
    } entries[] = {
        {"Adiciona1",
         QStringLiteral("&Adiciona"),
         QKeySequence(Qt::Key_Insert),
         m_detail->b_adiciona},
        {"Modifica1",
         QStringLiteral("&Modifica"),
         QKeySequence(Qt::ALT | Qt::Key_Return),
         m_detail->b_modifica},
        {"Exclui1",
         QStringLiteral("&Exclui"),
         QKeySequence(Qt::CTRL | Qt::Key_Delete),
         m_detail->b_exclui},
    };
    for (const auto &entry : entries) {
        auto *action = menu->addAction(entry.caption);
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setShortcut(entry.shortcut);
        // WidgetShortcut limits Insert, Alt+Return and Ctrl+Delete to the grid while it has focus,
        // so the same keys elsewhere on the form are not taken over.
        action->setShortcutContext(Qt::WidgetShortcut);
        m_detail->grdSubstituto->addAction(action);
        // Each entry clicks its button, so the menu runs the same handler as the button.
        // QAbstractButton::click does nothing when the button is disabled.
        connect(action, &QAction::triggered, entry.button, &QAbstractButton::click);
    }
    m_detail->grdSubstituto->setPopupMenu(menu);
}

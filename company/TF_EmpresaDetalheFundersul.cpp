// The Fundersul page of the company record form: the rate, the payable title switch and the
// codes such a title needs, with their lookups, and the resolution of the Fundersul account.

#include "company/TF_EmpresaDetalhe.h"

#include "ui_TF_EmpresaDetalhe.h"

#include "company/FundersulAccountRule.h"
#include "framework/CheckBoxRule.h"
#include "framework/ControlColours.h"
#include "lookup/CodeFieldLookup.h"
#include "module/core/DataRoutines.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Refusal.h"
#include "platform/widgets/DBCheckBox.h"
#include "platform/widgets/DBEdit.h"

#include <QToolButton>

namespace {

// The title columns of Fundersul, emptied in this order when no title is generated.
constexpr const char *fundersulTitleColumns[] = {"EMPRESA_LOCAL_FUNDERSUL",
                                                 "RAZAO_EMPRESA_LOCAL_FUNDERSUL",
                                                 "ESPECIE_FUNDERSUL",
                                                 "CODIGO_ESPECIE",
                                                 "DESC_ESPECIE_FUNDERSUL",
                                                 "FORNECEDOR_FUNDERSUL",
                                                 "RAZAO_FORNECEDOR_FUNDERSUL",
                                                 "CONTA_FUNDERSUL",
                                                 "DESC_CONTA_CONTABIL_FUNDERSUL",
                                                 "OBJETO_CUSTO_FUNDERSUL",
                                                 "DESC_OBJETO_FUNDERSUL",
                                                 "CONTA_CONTABIL_FUNDERSUL"};

// Finds a column of the given row by its Latin-1 name and returns the field itself, so callers can
// read, set or clear it in place; the row pointer is used as given.
tavro::db::Field &column(tavro::db::Query *row, const char *name)
{
    return row->fieldByName(QString::fromLatin1(name));
}

} // namespace

// Wires the Fundersul page. The payable-title check box drives gerarTituloPagarClick. Six code
// edits each get a lookup that pairs the edit, its button, a selection built by a lambda and a
// code description. The account and cost object lookups also run exit steps: these resolve the
// account, check the cost object and warn. The numeric pairs passed with each selection are kept
// as given.
void TF_EmpresaDetalhe::setUpFundersul()
{
    // The handler receives both the new checked state and whether the company is being edited; it
    // clears the title columns only when the box is unchecked during editing.
    onCheckBoxChange(m_detail->Chk_GERAR_TITULO_PAGAR_FUNDERSUL,
                     this,
                     [this](bool checked, bool editing) {
                         gerarTituloPagarClick(checked, editing);
                     });
    // Only active accounts open to finance, without child accounts, of the company or of
    // its head office.
    auto *account = new CodeFieldLookup(
        m_detail->DBEdit83,
        m_detail->b_contaContabil,
        CodeLookup{[this] {
                       // The text is built inside the lambda, so the company filter from
                       // companyOrHeadOffice is taken each time the selection is asked for, not
                       // fixed when the page is set up.
                       return QStringLiteral(
                                  "SELECT /*PRG# 5998*/ cc.Descricao \"Descrição\","
                                  " cc.conta \"Conta\" FROM tavro_fis.conta_contabil cc"
                                  " WHERE cc.ativa = 1 AND cc.visivel_financeiro = 1 AND %1"
                                  " AND tavro_fis.pkg_conta_contabil.possui_filhos("
                                  "cc.codigo_conta_contabil) = 0")
                           .arg(companyOrHeadOffice(QStringLiteral("cc.codigo_empresa")));
                   },
                   2,
                   2},
        CodeDescription{});
    // Leaving the account edit resolves the account and checks that it is active and allowed for
    // finance.
    account->setExitSteps([this] { DBEdit83Exit(); });

    // Described by the same code and description expression the lookup lists, with
    // DESC_ESPECIE_FUNDERSUL, one of the title columns emptied when no title is generated.
    CodeDescription species{QStringLiteral("TAVRO_FIN.ESPECIE_TITULO"),
                            QStringLiteral("(CODIGO_ESPECIE||' - '||DESCRICAO)"),
                            QStringLiteral("CODIGO_ESPECIE"),
                            {},
                            QStringLiteral("DESC_ESPECIE_FUNDERSUL"),
                            false};
    // Only the species and the local company descriptions set this flag; the other lookups here
    // leave it as constructed.
    species.onlyWhenTyped = true;
    new CodeFieldLookup(m_detail->DBEdit84,
                        m_detail->B_Especie,
                        CodeLookup{[] {
                                       return QStringLiteral(
                                           "SELECT /*PRG# 5998*/ (CODIGO_ESPECIE||' - '||"
                                           "DESCRICAO) \"Descrição\", CODIGO_ESPECIE"
                                           " \"Código\" FROM TAVRO_FIN.ESPECIE_TITULO");
                                   },
                                   2,
                                   2},
                        species);

    // RAZAO_EMPRESA_LOCAL_FUNDERSUL is likewise a title column; unlike the species description,
    // this one passes true as its last argument.
    CodeDescription localCompany{QStringLiteral("TAVRO_FIS.EMPRESA"),
                                 QStringLiteral("RAZAO_SOCIAL"),
                                 QStringLiteral("CODIGO_EMPRESA"),
                                 {},
                                 QStringLiteral("RAZAO_EMPRESA_LOCAL_FUNDERSUL"),
                                 true};
    localCompany.onlyWhenTyped = true;
    new CodeFieldLookup(m_detail->DBEdit85,
                        m_detail->b_empresa,
                        CodeLookup{[] {
                                       return QStringLiteral(
                                           "SELECT /*PRG# 5998*/ RAZAO_SOCIAL"
                                           " \"Razão Social\", CODIGO_EMPRESA \"Código\""
                                           " FROM TAVRO_FIS.EMPRESA");
                                   },
                                   2,
                                   2},
                        localCompany);

    // The cost object selection depends on the account already on the row; see costObjectSelection
    // for how the list is narrowed.
    auto *costObject = new CodeFieldLookup(m_detail->DBEdit86,
                                           m_detail->B_Objeto_Custo,
                                           CodeLookup{[this] { return costObjectSelection(); },
                                                      2,
                                                      2},
                                           CodeDescription{});
    // Leaving the cost object edit refreshes its description and warns when the object is inactive
    // or unknown.
    costObject->setExitSteps([this] { DBEdit86Exit(); });
    // F3 in the cost object opens the lookup only when its button is enabled; a click on a
    // disabled button does nothing, which is just that.

    new CodeFieldLookup(m_detail->DBEdit87,
                        m_detail->b_fornecedor,
                        CodeLookup{[] {
                                       return QStringLiteral(
                                           "SELECT /*PRG# 5998*/ CODIGO_FORNECEDOR \"Código\","
                                           " RAZAO_SOCIAL \"Nome do Fornecedor\""
                                           " FROM Tavro_mat.fornecedor");
                                   },
                                   1,
                                   2},
                        CodeDescription{QStringLiteral("TAVRO_MAT.FORNECEDOR"),
                                        QStringLiteral("RAZAO_SOCIAL"),
                                        QStringLiteral("CODIGO_FORNECEDOR"),
                                        {},
                                        QStringLiteral("RAZAO_FORNECEDOR_FUNDERSUL"),
                                        false});
    // DESC_HICMS is not among the twelve title columns, and this edit is not among the title
    // codes, so unchecking the title neither clears nor disables it.
    new CodeFieldLookup(m_detail->DBEdit88,
                        m_detail->b_historico_ICMS,
                        CodeLookup{[] {
                                       return QStringLiteral(
                                           "SELECT /*PRG# 5998*/ HICMS.ID_HISTORICO_ICMS"
                                           " \"Histórico\", HICMS.CODIGO_SUBITEM \"Código\","
                                           " HICMS.DESCRICAO_FUNDAMENTACAO_LEGAL \"Descrição\""
                                           " FROM TAVRO_FIS.HISTORICO_ICMS HICMS");
                                   },
                                   1,
                                   2},
                        CodeDescription{QStringLiteral("TAVRO_FIS.HISTORICO_ICMS HICMS"),
                                        QStringLiteral("DESCRICAO_FUNDAMENTACAO_LEGAL"),
                                        QStringLiteral("ID_HISTORICO_ICMS"),
                                        {},
                                        QStringLiteral("DESC_HICMS"),
                                        false});
}

// The Fundersul tab is shown only when m_utilizaFundersul is exactly 1. Any other value hides the
// tab and skips the opening steps, so the title controls keep whatever state they had.
void TF_EmpresaDetalhe::showFundersulPage()
{
    const bool used = m_utilizaFundersul == 1;
    m_detail->PageControl_Fiscal->setTabVisible(m_detail->PageControl_Fiscal->indexOf(
                                                    m_detail->TabSheet_Fundersul),
                                                used);
    if (used)
        fundersulOpening();
}

// Enables or disables the five title code edits together with their lookup buttons. An enabled
// edit is painted in the window colour and a disabled one in the menu colour, so the state shows.
// The cost object is treated like the others here, whatever lock the account had put on it.
void TF_EmpresaDetalhe::enableFundersulTitle(bool on)
{
    const std::pair<QWidget *, QWidget *> titleCodes[]
        = {{m_detail->DBEdit85, m_detail->b_empresa},
           {m_detail->DBEdit84, m_detail->B_Especie},
           {m_detail->DBEdit87, m_detail->b_fornecedor},
           {m_detail->DBEdit83, m_detail->b_contaContabil},
           {m_detail->DBEdit86, m_detail->B_Objeto_Custo}};
    for (const auto &[edit, button] : titleCodes) {
        edit->setEnabled(on);
        paintBackground(edit, on ? SystemColour::Window : SystemColour::Menu);
        button->setEnabled(on);
    }
}

// Prepares the page each time it is shown with Fundersul in use. The title controls follow the
// check box first. Then, for an existing company being edited under the unified chart of accounts,
// the account is resolved, which fills the account key and locks or unlocks the cost object.
void TF_EmpresaDetalhe::fundersulOpening()
{
    // This must come before the account is resolved. Enabling the title re-enables the cost
    // object, and verifica_conta_contabil then locks it again when the account calls for that.
    enableFundersulTitle(m_detail->Chk_GERAR_TITULO_PAGAR_FUNDERSUL->isChecked());
    // A new company is resolved when its account is left and when it is saved.
    tavro::db::Query *row = companyRow();
    // Only the Edit state qualifies, so a company being inserted is skipped here. The account must
    // also be above zero: for example, CONTA_FUNDERSUL 0 resolves nothing.
    if (row && row->state() == tavro::db::DataSetState::Edit && m_planoContasUnificado == 1
        && column(row, "CONTA_FUNDERSUL").asFloat() > 0)
        verifica_conta_contabil(column(row, "CONTA_FUNDERSUL").asFloat());
}

// Unchecking while the company is being edited empties all twelve title columns, in the order of
// fundersulTitleColumns. Unchecking outside editing, or checking, keeps the stored values and only
// changes which controls are enabled.
void TF_EmpresaDetalhe::gerarTituloPagarClick(bool checked, bool editing)
{
    if (!checked && editing) {
        tavro::db::Query *row = companyRow();
        for (const char *name : fundersulTitleColumns)
            column(row, name).clear();
    }
    enableFundersulTitle(checked);
}

// Locking disables the cost object edit and its button and paints the edit in the menu colour;
// unlocking reverses all three.
void TF_EmpresaDetalhe::lockCostObject(bool locked)
{
    m_detail->DBEdit86->setEnabled(!locked);
    m_detail->B_Objeto_Custo->setEnabled(!locked);
    paintBackground(m_detail->DBEdit86, locked ? SystemColour::Menu : SystemColour::Window);
}

// Looks the account number up through Q_ContaContabil for the current company and writes the
// result onto the company row, putting the row into edit first. The first row found gives the
// account key, and its flags decide the cost object. A cost centre with exactly one linked object
// fills that object and locks it. A cost centre with any other count unlocks it for the user to
// choose. No cost centre, or no account, clears the object and locks it.
void TF_EmpresaDetalhe::verifica_conta_contabil(double conta)
{
    tavro::db::Query *row = companyRow();
    // Closed first, so the open below runs with the parameters set here.
    Q_ContaContabil->close();
    Q_ContaContabil->paramByName(QStringLiteral("conta")).setAsFloat(conta);
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empresa"))
        .setAsFloat(companyCode().toDouble());
    Q_ContaContabil->open();
    // The setValue and clear calls below need the row in edit; a row already editing is left as it
    // is.
    if (!row->isEditing())
        row->edit();
    // The fields read below come from the first row, and the query orders the company's own
    // account before its head office's.
    const bool found = !Q_ContaContabil->isEmpty();
    const auto result = [this](const char *name) -> tavro::db::Field & {
        return Q_ContaContabil->fieldByName(QString::fromLatin1(name));
    };
    // With a number of zero or less the key is left untouched, but the cost object is still
    // decided below.
    if (conta > 0) {
        // An account number that finds no account points nowhere: no key at all, rather
        // than a key 0 that no account has.
        tavro::db::Field &key = column(row, "CONTA_CONTABIL_FUNDERSUL");
        found ? key.setValue(result("codigo_conta_contabil").value()) : key.clear();
    }
    // Example: possui_centro_custo 1 and possui_objeto_custo 1 fill the single object and lock it.
    // Values 1 and 3 unlock it so the user picks among the three. A value of 0 with any count, or
    // no row at all, empties the object and locks it.
    const int costCentre = found ? result("possui_centro_custo").asInteger() : 0;
    const int costObjects = found ? result("possui_objeto_custo").asInteger() : 0;
    if (costCentre == 1 && costObjects == 1) {
        column(row, "OBJETO_CUSTO_FUNDERSUL").setValue(result("codigo_objeto_custo").value());
        column(row, "DESC_OBJETO_FUNDERSUL").setValue(result("descricao").value());
        lockCostObject(true);
        return;
    }
    // Every non-zero cost-centre flag outside the one-object case ends here, including a flag of 1
    // with no linked object.
    if (costCentre != 0) {
        lockCostObject(false);
        return;
    }
    // Without a cost centre no object applies, so both object columns are emptied before locking.
    column(row, "OBJETO_CUSTO_FUNDERSUL").clear();
    column(row, "DESC_OBJETO_FUNDERSUL").clear();
    lockCostObject(true);
}

// Runs when the account edit is left with text in it. Under the unified chart it resolves the
// account first. It then refreshes the account description while the row is editing. Finally it
// checks the typed number against the accounts of the company and its head office, warning when
// none of them is active or none passes the Fundersul rule.
void TF_EmpresaDetalhe::DBEdit83Exit()
{
    const QString typed = m_detail->DBEdit83->text();
    if (typed.isEmpty())
        return;
    tavro::db::Query *row = companyRow();
    // Resolution reads CONTA_FUNDERSUL from the row, not the typed text.
    if (m_planoContasUnificado == 1)
        verifica_conta_contabil(column(row, "CONTA_FUNDERSUL").asFloat());
    // Under the unified chart the row is already in edit from the resolution above. Otherwise a
    // row not in edit keeps its old description, which GetValorCampo would look up in
    // TAVRO_FIS.CONTA_CONTABIL by CONTA.
    if (row->isEditing()) {
        column(row, "DESC_CONTA_CONTABIL_FUNDERSUL")
            .setValue(GetValorCampo(QStringLiteral("TAVRO_FIS.CONTA_CONTABIL"),
                                    QStringLiteral("Descricao"),
                                    QStringLiteral("CONTA"),
                                    QString(),
                                    column(row, "CONTA_FUNDERSUL").asString()));
    }
    // The accounts of the company and of its head office are the ones a title can use:
    // one of them must pass the Fundersul rule, the one the account is resolved by.
    tavro::db::Query check;
    check.setDatabaseName(QStringLiteral("Data_Base"));
    // The maxima fold every matching account into one row: ativa is 1 when any of them is active,
    // and permitida is 1 when any passes the rule. With no matching account the aggregate still
    // returns a row, with both maxima null.
    check.setSqlText(QStringLiteral("SELECT /*PRG# 5998*/ MAX(c.ativa) ativa,"
                                    " MAX(CASE WHEN %1 THEN 1 ELSE 0 END) permitida"
                                    " FROM tavro_fis.conta_contabil c WHERE c.conta = :conta"
                                    " AND %2")
                         .arg(tavro::company::fundersulAccountCondition(QStringLiteral("c")),
                              companyOrHeadOffice(QStringLiteral("c.codigo_empresa"))));
    // The number is bound as the typed text, while the company code is bound as a number.
    check.paramByName(QStringLiteral("conta")).setAsString(typed);
    check.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(companyCode().toDouble());
    check.open();
    if (check.fieldByName(QStringLiteral("ativa")).asInteger() == 0) {
        tavro::ui::refuse(QStringLiteral("Conta Desativada!!"), tavro::ui::MessageIcon::Warning);
    }
    if (check.fieldByName(QStringLiteral("permitida")).asInteger() == 0) {
        tavro::ui::refuse(QStringLiteral("Conta não permitida para Financeiro!!"),
                          tavro::ui::MessageIcon::Warning);
    }
}

// Gives the cost object lookup its SQL. Under the unified chart it first resolves the account on
// the row, with all the effects of verifica_conta_contabil. When that account has more than one
// linked cost object, the list is narrowed to the active objects linked to it; otherwise every
// active cost object is offered.
QString TF_EmpresaDetalhe::costObjectSelection()
{
    if (m_planoContasUnificado == 1) {
        verifica_conta_contabil(column(companyRow(), "CONTA_FUNDERSUL").asFloat());
        // Example: an account with three linked objects gives 3 and a narrowed list. With one
        // linked object, the object was already filled and locked above. With none, the full list
        // is used.
        if (Q_ContaContabil->fieldByName(QStringLiteral("possui_objeto_custo")).asInteger() > 1) {
            // The key is cut to a whole number so it goes into the SQL text without decimals.
            const auto account = static_cast<qint64>(
                Q_ContaContabil->fieldByName(QStringLiteral("codigo_conta_contabil")).asFloat());
            return QStringLiteral("SELECT /*PRG# 5998*/ T.Descricao \"Descrição\","
                                  " T.Codigo_Objeto_Custo \"Código\""
                                  " FROM TAVRO_GER.OBJETO_CUSTO T WHERE T.ATIVO = 1 AND EXISTS"
                                  " (SELECT 1 FROM tavro_fis.conta_contabil_objeto_custo co"
                                  " WHERE co.codigo_objeto_custo = T.Codigo_Objeto_Custo"
                                  " AND co.codigo_conta_contabil = %1) ORDER BY \"Código\"")
                .arg(account);
        }
    }
    return QStringLiteral("SELECT /*PRG# 5998*/ Descricao \"Descrição\","
                          " Codigo_Objeto_Custo \"Código\" FROM TAVRO_GER.OBJETO_CUSTO"
                          " WHERE Ativo = 1");
}

// Runs when the cost object edit is left. With text in the edit and the row editing, the
// description is refreshed from TAVRO_GER.OBJETO_CUSTO. Then a non-empty code is checked, and a
// code with no row or with Ativo 0 draws a warning.
void TF_EmpresaDetalhe::DBEdit86Exit()
{
    tavro::db::Query *row = companyRow();
    // The same field feeds both the description lookup and the activity check below, so both use
    // the code as it stands on the row.
    tavro::db::Field &code = column(row, "OBJETO_CUSTO_FUNDERSUL");
    if (!m_detail->DBEdit86->text().isEmpty() && row->isEditing()) {
        column(row, "DESC_OBJETO_FUNDERSUL")
            .setValue(GetValorCampo(QStringLiteral("TAVRO_GER.OBJETO_CUSTO"),
                                    QStringLiteral("Descricao"),
                                    QStringLiteral("CODIGO_OBJETO_CUSTO"),
                                    QString(),
                                    code.asString()));
    }
    // An empty code is not checked, so clearing the object raises no warning.
    if (code.asString().isEmpty())
        return;
    tavro::db::Query check;
    check.setDatabaseName(QStringLiteral("Data_Base"));
    check.setSqlText(QStringLiteral("SELECT /*PRG# 5998*/ Ativo FROM Tavro_Ger.Objeto_Custo"
                                    " WHERE Codigo_Objeto_Custo = :codigo_objeto_custo"));
    check.paramByName(QStringLiteral("codigo_objeto_custo")).setAsString(code.asString());
    check.open();
    if (check.isEmpty() || check.fieldByName(QStringLiteral("Ativo")).asInteger() == 0) {
        tavro::ui::refuse(QStringLiteral("Objeto de Custo não está Ativo!!"),
                          tavro::ui::MessageIcon::Warning);
    }
}

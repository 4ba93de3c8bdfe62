/*
 * Checks and completes the current company row of the list's Q_Empresa before it is saved. run
 * calls each rule in a fixed order, and each rule reads and writes that row's fields. Several
 * rules turn numbers or codes typed in the form into the keys the row stores: financial and tax
 * account numbers into account keys, the country code into ID_PAIS, the title kind code into
 * ESPECIE_FUNDERSUL. Other rules refuse incomplete settings through tavro::ui::refuse, naming the
 * form page or edit to bring forward. The list's flags plano_contas_unificado and
 * utiliza_fundersul decide whether the billing commitment and Fundersul rules apply and how the
 * Fundersul account is resolved. Lookups run as short-lived queries on Data_Base.
 */
#include "company/EmpresaSaveRules.h"

#include "company/FundersulAccountRule.h"
#include "company/MailPasswordCipher.h"
#include "company/TF_Empresa.h"
#include "company/TF_EmpresaDetalhe.h"
#include "module/core/DataRoutines.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Refusal.h"

#include <algorithm>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// Pages and edits of the record form that a refusal brings to the front.
const QString kDifferentialPage = QStringLiteral("TabSheet_DiferencialAliquota");
const QString kCat66Page = QStringLiteral("TabSheet_PortariaCAT66");

// typed names the column holding the account number entered in the form; key names the column that
// receives the resolved account key.
struct FinancialAccount
{
    const char *typed;
    const char *key;
    const char *childrenMessage;
    const char *inactiveMessage;
};

// For each entry, a zero number clears the key column; any other number is looked up through
// Q_ValidaConta.
const FinancialAccount financialAccountRules[] = {
    {"NUMERO_CONTA_MULTA",
     "CODIGO_MULTA",
     "A conta contábil multa (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil Multa (aba Parametros Financeiros) não está ativa. "
     "Por Favor, selecione outra."},
    {"NUMERO_CONTA_MORA",
     "CODIGO_MORA_DIARIA",
     "A conta contábil mora diária (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil Mora Diária (aba Parametros Financeiros) não está ativa. "
     "Por Favor, selecione outra."},
    {"NUMERO_CONTA_DESCONTO",
     "CODIGO_DESCONTO",
     "A conta contábil desconto (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil desconto (aba Parametros Financeiros) não está ativa. "
     "Por Favor, selecione outra."},
    {"NUMERO_CONTA_ABATIMENTO",
     "CODIGO_ABATIMENTO",
     "A conta contábil abatimento (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil abatimento (aba Parametros Financeiros) não está ativa. "
     "Por Favor, selecione outra."},
    {"NUMERO_CONTA_DESPESA",
     "CODIGO_DESPESA",
     "A conta contábil despesa (aba Parametros Financeiros) não é do último nível !",
     "ATENÇÃO: A conta contábil despesa (aba Parametros Financeiros) não está ativa. "
     "Por Favor, selecione outra."},
};

// caption is inserted into the refusal text; edit is passed both as the page and as the edit of
// the refusal.
struct TaxAccount
{
    const char *typed;
    const char *key;
    const char *caption;
    const char *edit;
};

const TaxAccount taxAccountRules[] = {
    {"CONTA_INSS", "INSS", "INSS", "E_CONTA_INSS"},
    {"CONTA_PIS", "PIS", "PIS", "E_CONTA_PIS"},
    {"CONTA_IRRF", "IRRF", "IRRF", "E_CONTA_IRRF"},
    {"CONTA_CONFINS", "CONFINS", "COFINS", "E_CONTA_CONFINS"},
    {"CONTA_ICMS", "ICMS", "ICMS", "E_CONTA_ICMS"},
    {"CONTA_FUNRURAL", "FUNRURAL", "FUNRURAL", "E_CONTA_FUNRURAL"},
};

// One column that must be filled under some setting, with the message used when it is not.
struct RequiredValue
{
    const char *column;
    const char *message;
};

// These rates are checked as numbers, so a zero rate counts as not informed.
const RequiredValue presumedCreditRates[] = {
    {"METODO_AJUS_ALIQUOTA_PIS_A",
     "ATENÇÃO: É necessário informar a Alíquota PIS do Método A. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_COFINS_A",
     "ATENÇÃO: É necessário informar a Alíquota COFINS do Método A. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_PIS_B",
     "ATENÇÃO: É necessário informar a Alíquota PIS do Método B. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_COFINS_B",
     "ATENÇÃO: É necessário informar a Alíquota COFINS do Método B. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_PIS_C",
     "ATENÇÃO: É necessário informar a Alíquota PIS do Método C. Por favor verifique!"},
    {"METODO_AJUS_ALIQUOTA_COFINS_C",
     "ATENÇÃO: É necessário informar a Alíquota COFINS do Método C. Por favor verifique!"},
};

const RequiredValue automaticPostingCodes[] = {
    {"METODO_AJUS_TIPO_CREDITO",
     "ATENÇÃO: É necessário informar o Tipo de Crédito do ajuste "
     "automático. Por favor verifique!"},
    {"METODO_AJUS_CODIGO_AJUSTE",
     "ATENÇÃO: É necessário informar o Código de Ajuste do ajuste "
     "automático. Por favor verifique!"},
};

// These reasons are checked as text, through missing(), so a blank or whitespace-only value counts
// as not informed.
const RequiredValue automaticPostingReasons[] = {
    {"METODO_AJUS_MOTIVO_MI",
     "ATENÇÃO: É necessário informar o Motivo do Ajuste MI do ajuste "
     "automático. Por favor verifique!"},
    {"METODO_AJUS_MOTIVO_EX",
     "ATENÇÃO: É necessário informar o Motivo do Ajuste EX do ajuste "
     "automático. Por favor verifique!"},
};

const QString fundersulAccountMessage = QStringLiteral(
    "Conta Contábil Fundersul inválida, não pertencente á empresa ou não visível no Módulo "
    "Financeiro! É necessário configurá-la no cadastro de Plano de Contas! ");

} // namespace

namespace tavro::company {

// Sorts candidate accounts by four keys in turn: active before inactive, then accounts without
// children first, then by owner, then by lowest key. On owner, accounts of :codigo_empresa itself
// come first; next come accounts of companies that a filial row links to :codigo_empresa through
// codigo_empresa_filial; all others come last. Example: two active leaf accounts with the same
// number, one of another company with key 5 and one of this company with key 9. Key 9 comes first.
QStringList accountOrder()
{
    return {
        QStringLiteral(" ORDER BY CASE WHEN c.ativa = 1 THEN 0 ELSE 1 END,"),
        QStringLiteral("          CASE WHEN tavro_fis.pkg_conta_contabil.possui_filhos("
                       "c.codigo_conta_contabil) = 0 THEN 0 ELSE 1 END,"),
        QStringLiteral("          CASE WHEN c.codigo_empresa = :codigo_empresa THEN 0"),
        QStringLiteral("               WHEN c.codigo_empresa IN (SELECT f.codigo_empresa"
                       " FROM tavro_fis.filial f"),
        QStringLiteral("                    WHERE f.codigo_empresa_filial = :codigo_empresa)"
                       " THEN 1 ELSE 2 END,"),
        QStringLiteral("          c.codigo_conta_contabil"),
    };
}

} // namespace tavro::company

namespace {

// The codigo_conta_contabil of the first row of sql, or null.
QVariant firstKey(const QStringList &sql, double conta, qint64 company)
{
    // sql must use both :conta and :codigo_empresa, since both are looked up by name.
    tavro::db::Query query;
    query.setDatabaseName(kDataBase);
    query.setSql(sql);
    query.paramByName(QStringLiteral("conta")).setAsFloat(conta);
    query.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(company);
    query.open();
    // No row yields a null QVariant, which callers treat as "no such account".
    if (query.isEmpty())
        return {};
    return query.fieldByName(QStringLiteral("codigo_conta_contabil")).value();
}

// The key of the first account with number conta in that order, or null.
QVariant accountKey(double conta, qint64 company)
{
    // Any company's account can match; accountOrder decides which one wins.
    QStringList sql{
        QStringLiteral("SELECT /*PRG #4049*/ c.codigo_conta_contabil"),
        QStringLiteral("  FROM tavro_fis.conta_contabil c"),
        QStringLiteral(" WHERE c.conta = :conta"),
    };
    sql << tavro::company::accountOrder();
    return firstKey(sql, conta, company);
}

// The key of the company's Fundersul account with number conta, or null.
QVariant fundersulAccountKey(double conta, qint64 company)
{
    // Both the filter and the order come from FundersulAccountRule, applied to the alias c.
    const QStringList sql{
        QStringLiteral("SELECT /*PRG #4049*/ c.codigo_conta_contabil"),
        QStringLiteral("  FROM tavro_fis.conta_contabil c"),
        QStringLiteral(" WHERE c.conta = :conta AND ")
            + tavro::company::fundersulAccountCondition(QStringLiteral("c")),
        QStringLiteral(" ORDER BY ") + tavro::company::fundersulAccountOrder(QStringLiteral("c")),
    };
    return firstKey(sql, conta, company);
}

// Whether the statement finds a row with the given numeric parameters.
bool found(const QStringList &sql, const QList<std::pair<QString, double>> &params)
{
    // Every parameter is bound as a float; only whether a row exists is used, not its contents.
    tavro::db::Query query;
    query.setDatabaseName(kDataBase);
    query.setSql(sql);
    for (const auto &[name, value] : params)
        query.paramByName(name).setAsFloat(value);
    query.open();
    return !query.isEmpty();
}

} // namespace

// m_row refers to the list's Q_Empresa, so every rule works on that query's current row buffer.
// The object holds references and must not outlive list or form.
EmpresaSaveRules::EmpresaSaveRules(TF_Empresa &list, TF_EmpresaDetalhe &form)
    : m_list(list)
    , m_form(form)
    , m_row(*list.Q_Empresa)
{}

// passwords runs last, so the password fields are rewritten only after every other rule has been
// run.
void EmpresaSaveRules::run()
{
    financialAccounts();
    pisCofinsRegime();
    taxAccounts();
    state();
    country();
    fundersulTitleKind();
    billingCommitment();
    fundersulAccount();
    fundersulPayableTitle();
    presumedCreditMethods();
    rateDifferentialE110();
    cat66Codes();
    record1601();
    passwords();
}

// The column must exist in Q_Empresa; names are ASCII column names, read as Latin-1.
tavro::db::Field &EmpresaSaveRules::column(const char *name) const
{
    return m_row.fieldByName(QString::fromLatin1(name));
}

double EmpresaSaveRules::number(const char *name) const
{
    return column(name).asFloat();
}

// Whitespace-only text counts as missing, but a value such as "0" does not.
bool EmpresaSaveRules::missing(const char *name) const
{
    return column(name).asString().trimmed().isEmpty();
}

// An empty page or edit is passed on as a null pointer. findChild returns null when no widget has
// that object name.
void EmpresaSaveRules::refuse(const QString &message, const QString &page, const QString &edit)
{
    tavro::ui::refuse(message,
                      tavro::ui::MessageIcon::Error,
                      page.isEmpty() ? nullptr : &m_form.namedControl(page),
                      edit.isEmpty() ? nullptr : m_form.findChild<QWidget *>(edit));
}

void EmpresaSaveRules::financialAccounts()
{
    // The query is reused for every account: the company is bound once, then each number is bound
    // and the query is reopened.
    tavro::db::Query &validaConta = *m_list.Q_ValidaConta;
    // Closing first makes the new parameter values take effect at the next open.
    validaConta.close();
    validaConta.paramByName(QStringLiteral("codigo_empresa"))
        .setAsInteger(qRound64(number("CODIGO_EMPRESA")));
    for (const FinancialAccount &account : financialAccountRules) {
        const double typed = number(account.typed);
        if (typed == 0) {
            column(account.key).clear();
            continue;
        }
        validaConta.close();
        validaConta.paramByName(QStringLiteral("numero_conta")).setAsFloat(typed);
        validaConta.open();
        // The key stored is read from the same opened row as possui_filhos and the active check,
        // so it belongs to the number just tested.
        if (validaConta.fieldByName(QStringLiteral("possui_filhos")).asInteger() > 0)
            refuse(QString::fromUtf8(account.childrenMessage));
        if (!m_list.ContaContabilAtiva(typed))
            refuse(QString::fromUtf8(account.inactiveMessage));
        column(account.key)
            .setValue(validaConta.fieldByName(QStringLiteral("codigo_conta_contabil")).value());
    }
}

void EmpresaSaveRules::pisCofinsRegime()
{
    // Only incidence 2 needs an adjustment code; any other incidence passes whatever the code is.
    if (number("INCIDENCIA_TRIB_PIS_COFINS") == 2 && number("CODIGO_AJUSTE_PIS_COFINS") == 0) {
        refuse(QStringLiteral("A Incidencia Tributaria é Comulativa por isso é necessario "
                              "informar o Código Ajuste na aba Parâmetros Contábeis - Fiscais "
                              "- PIS/COFINS! Por favor verifique "));
    }
}

void EmpresaSaveRules::taxAccounts()
{
    // Any company's account will do; a number that no account has is refused rather than
    // stored as no account while the typed number vanishes.
    const qint64 company = qRound64(number("CODIGO_EMPRESA"));
    for (const TaxAccount &account : taxAccountRules) {
        const double typed = number(account.typed);
        // Example: CONTA_INSS = 1101 looks up the first account numbered 1101 in accountOrder and
        // stores its key in INSS. CONTA_INSS = 0 stores null in INSS.
        const QVariant key = typed == 0 ? QVariant() : accountKey(typed, company);
        if (typed != 0 && key.isNull()) {
            refuse(QStringLiteral("A conta contábil %1 (aba Parâmetros Contábeis/Fiscais - "
                                  "Contabilidade) não existe no Plano de Contas! Por favor "
                                  "verifique.")
                       .arg(QString::fromLatin1(account.caption)),
                   QString::fromLatin1(account.edit),
                   QString::fromLatin1(account.edit));
        }
        // A null key clears the column, so a removed number also removes the stored account.
        column(account.key).setValue(key);
    }
}

void EmpresaSaveRules::state()
{
    // The list joins the state exactly, so a company of a state it does not know would
    // vanish from it.
    const QString edit = QStringLiteral("E_UF");
    const QString uf = column("UF").asString();
    if (uf.trimmed().isEmpty())
        refuse(QStringLiteral("É necessário informar a UF na aba Dados! Por favor verifique."),
               edit,
               edit);
    // A null result from the lookup counts as a state that is not registered.
    const QVariant known = GetValorCampo(QStringLiteral("TAVRO_MAT.ESTADO"),
                                         QStringLiteral("UF"),
                                         QStringLiteral("UF"),
                                         QString(),
                                         uf);
    if (known.isNull()) {
        refuse(QStringLiteral("A UF %1 (aba Dados) não existe no cadastro de Estados! Por favor "
                              "verifique.")
                   .arg(uf),
               edit,
               edit);
    }
}

void EmpresaSaveRules::country()
{
    // The list joins the country, so a company without one would vanish from it.
    const QString edit = QStringLiteral("E_CODIGO_PAIS");
    // The code is rounded to a whole number before it is checked against zero and looked up.
    const qint64 code = qRound64(number("CODIGO_PAIS"));
    if (code == 0)
        refuse(QStringLiteral("É necessário informar o País na aba Dados! Por favor verifique."),
               edit,
               edit);
    const QVariant id = GetValorCampo(QStringLiteral("tavro_fis.pais"),
                                      QStringLiteral("id_pais"),
                                      QStringLiteral("codigo_pais"),
                                      QString(),
                                      code);
    if (id.isNull()) {
        refuse(QStringLiteral("O País %1 (aba Dados) não existe no cadastro de Países! Por "
                              "favor verifique.")
                   .arg(code),
               edit,
               edit);
    }
    // ID_PAIS is what the company list joins the country on, so it takes the id found for the code
    // typed.
    column("ID_PAIS").setValue(id);
}

void EmpresaSaveRules::fundersulTitleKind()
{
    // A blank title kind code is not checked and leaves ESPECIE_FUNDERSUL as it is.
    if (missing("CODIGO_ESPECIE"))
        return;
    const QString code = column("CODIGO_ESPECIE").asString();
    const QVariant kind = GetValorCampo(QStringLiteral("TAVRO_FIN.ESPECIE_TITULO"),
                                        QStringLiteral("sequencial_especie_titulo"),
                                        QStringLiteral("Codigo_especie"),
                                        QString(),
                                        code);
    if (kind.isNull()) {
        refuse(QStringLiteral("A Espécie %1 (aba Fundersul) não existe no cadastro de Espécies "
                              "de Título! Por favor verifique.")
                   .arg(code.trimmed()),
               QStringLiteral("DBEdit84"),
               QStringLiteral("DBEdit84"));
    }
    // The list joins ETF on ESPECIE_FUNDERSUL = SEQUENCIAL_ESPECIE_TITULO, so the sequential key
    // is stored, not the code typed.
    column("ESPECIE_FUNDERSUL").setValue(kind.toLongLong());
}

void EmpresaSaveRules::billingCommitment()
{
    // The statement accepts a commitment only if it is active and of financial type 1, and an
    // account numbered with the commitment code has no children.
    if (m_list.plano_contas_unificado != 1 || missing("EMPENHO_FATURA"))
        return;
    const QStringList sql{
        QStringLiteral(" SELECT /*PRG #4049*/ E.CODIGO_EMPENHO "),
        QStringLiteral("   FROM TAVRO_GER.EMPENHO E, TAVRO_FIS.CONTA_CONTABIL CC "),
        QStringLiteral("  WHERE E.ATIVO                   = 1 "),
        QStringLiteral("And tipo_empenho_financeiro = 1 "),
        QStringLiteral("    AND E.CODIGO_EMPENHO = CC.CONTA "),
        QStringLiteral("       AND TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS("
                       "CC.CODIGO_CONTA_CONTABIL) = 0       "),
        QStringLiteral("    AND E.CODIGO_EMPENHO = :CODIGO_EMPENHO "),
    };
    if (!found(sql, {{QStringLiteral("CODIGO_EMPENHO"), number("EMPENHO_FATURA")}})) {
        refuse(QStringLiteral("Conta Contábil Título Faturamento inválida  ou não pertence ao "
                              "Módulo Financeiro! É necessário configurá-la no cadastro de "
                              "Plano de Contas! "));
    }
}

void EmpresaSaveRules::fundersulAccount()
{
    if (m_list.utiliza_fundersul != 1)
        return;
    if (m_list.plano_contas_unificado != 1) {
        fundersulAccountOwnChart();
        return;
    }
    const double conta = number("CONTA_FUNDERSUL");
    // The account is then read from the form's Q_ContaContabil, so verifica_conta_contabil must
    // run before those reads.
    m_form.verifica_conta_contabil(conta);
    // An emptied account points nowhere, rather than at the account it replaced.
    if (conta == 0)
        column("CONTA_CONTABIL_FUNDERSUL").clear();
    tavro::db::Query &account = *m_form.Q_ContaContabil;
    // When Q_ContaContabil has no row, both flags count as 0: no cost object is demanded and no
    // link is checked.
    const bool hasAccount = !account.isEmpty();
    const qint64 costCentre
        = hasAccount ? account.fieldByName(QStringLiteral("possui_centro_custo")).asInteger() : 0;
    const qint64 costObjects
        = hasAccount ? account.fieldByName(QStringLiteral("possui_objeto_custo")).asInteger() : 0;
    if (costCentre == 1 && missing("OBJETO_CUSTO_FUNDERSUL"))
        refuse(QStringLiteral("É necessário informar o Objeto de Custo na Aba Fundersul! "));
    // The typed cost object must be active and linked to the account in
    // conta_contabil_objeto_custo.
    if (costObjects >= 1) {
        const QStringList sql{
            QStringLiteral("SELECT /*PRG# 4049*/ O.CODIGO_OBJETO_CUSTO \"Objeto Custo\", "
                           "O.DESCRICAO \"Descrição\" FROM TAVRO_GER.OBJETO_CUSTO O "
                           "WHERE O.ATIVO = 1 "),
            QStringLiteral("   AND EXISTS (SELECT 1 FROM tavro_fis.conta_contabil_objeto_custo co"
                           " WHERE co.codigo_objeto_custo = o.codigo_objeto_custo "),
            QStringLiteral("                  AND co.codigo_conta_contabil = "
                           ":codigo_conta_contabil)"),
            QStringLiteral("   AND O.codigo_objeto_custo = :codigo_objeto_custo"),
        };
        // The account key comes from Q_ContaContabil, not from CONTA_CONTABIL_FUNDERSUL in the
        // row.
        const double key = account.fieldByName(QStringLiteral("codigo_conta_contabil")).asFloat();
        if (!found(sql,
                   {{QStringLiteral("codigo_conta_contabil"), key},
                    {QStringLiteral("codigo_objeto_custo"), number("OBJETO_CUSTO_FUNDERSUL")}})) {
            refuse(QStringLiteral("Objeto de Custo Fundersul não permitido para esta Conta "
                                  "Contábil! Verificar Tabela de Rateio! "));
        }
    }
    // Only the Fundersul cost object belongs to this account; the company's general cost
    // object is no business of this form.
    if (costCentre == 0 && !missing("OBJETO_CUSTO_FUNDERSUL")) {
        column("OBJETO_CUSTO_FUNDERSUL").clear();
        column("DESC_OBJETO_FUNDERSUL").clear();
    }
    // The account resolved is the one the rule accepts, if any: the key stored is never an
    // account the check would refuse.
    if (conta != 0 && !hasAccount)
        refuse(fundersulAccountMessage);
}

void EmpresaSaveRules::fundersulAccountOwnChart()
{
    // Without the unified chart the form does not resolve the typed account; the save
    // does, so the number typed is the account stored.
    const double conta = number("CONTA_FUNDERSUL");
    // Example: CONTA_FUNDERSUL = 0 stores null; a number with no account under the Fundersul
    // condition is refused.
    const QVariant key = conta == 0
                             ? QVariant()
                             : fundersulAccountKey(conta, qRound64(number("CODIGO_EMPRESA")));
    if (conta != 0 && key.isNull())
        refuse(fundersulAccountMessage);
    column("CONTA_CONTABIL_FUNDERSUL").setValue(key);
}

void EmpresaSaveRules::fundersulPayableTitle()
{
    // Applies only when the company uses Fundersul and GERAR_TITULO_PAGAR_FUNDERSUL is 1.
    if (m_list.utiliza_fundersul != 1 || number("GERAR_TITULO_PAGAR_FUNDERSUL") != 1)
        return;
    const char *required[] = {"EMPRESA_LOCAL_FUNDERSUL",
                              "CODIGO_ESPECIE",
                              "FORNECEDOR_FUNDERSUL",
                              "CONTA_FUNDERSUL",
                              "ALIQUOTA_FUNDERSUL"};
    const bool incomplete = std::any_of(std::begin(required),
                                        std::end(required),
                                        [this](const char *name) { return missing(name); });
    // missing() sees a rate typed as "0" as filled, so the rate is also checked as a number.
    if (incomplete || number("ALIQUOTA_FUNDERSUL") == 0) {
        refuse(QStringLiteral("Quando marcar o campo \"Gerar Título a Pagar\" na aba Fundersul, "
                              "é necessário informar os campos: Alíquota Fundersul, Empresa "
                              "Local, Espécie, Fornecedor e Conta Contábil! "));
    }
}

void EmpresaSaveRules::presumedCreditMethods()
{
    // The six rates are required whenever the presumed method is on. The codes and reasons are
    // required only when automatic posting is also 1.
    if (number("UTILIZA_METODO_AJUS_PRESUMIDO") != 1)
        return;
    for (const RequiredValue &rate : presumedCreditRates) {
        if (number(rate.column) == 0)
            refuse(QString::fromUtf8(rate.message));
    }
    if (number("METODO_AJUS_LANC_AUTOMATICO") != 1)
        return;
    for (const RequiredValue &code : automaticPostingCodes) {
        if (number(code.column) == 0)
            refuse(QString::fromUtf8(code.message));
    }
    for (const RequiredValue &reason : automaticPostingReasons) {
        if (missing(reason.column))
            refuse(QString::fromUtf8(reason.message));
    }
}

void EmpresaSaveRules::rateDifferentialE110()
{
    if (number("GERA_AJUSTE_DIFAL_E110") != 1)
        return;
    // One marked target among the three is enough; the refusal comes only when all three are 0,
    // and it names the page but no edit.
    if (number("GERA_OUTROS_CRED_DIFAL_E110") != 0 || number("GERA_OUTROS_DEB_DIFAL_E110") != 0
        || number("GERA_EXTRA_APURACAO_DIFAL_E110") != 0)
        return;
    refuse(QStringLiteral("ATENÇÃO: Quando marcar o campo \"Gera ajuste automático E110\" na "
                          "aba Diferencial de Alíquota, é necessário marcar em quais campos "
                          "devemos gerar valor no \"Registro E110\"!"),
           kDifferentialPage);
}

void EmpresaSaveRules::cat66Codes()
{
    // Either register flag set to 1 makes both adjustment codes required.
    if (number("GERA_REGISTRO_C197_PCAT66") != 1 && number("GERA_REGISTRO_D197_PCAT66") != 1)
        return;
    const struct
    {
        const char *column;
        const char *edit;
        const char *message;
    } codes[] = {
        {"COD_AJUSTE_ISENTAS_OUT_PCAT66",
         "E_COD_AJUSTE_ISENTAS_OUT_PCAT66",
         "ATENÇÃO: É necessário informar o campo \"Código Ajuste Isentas/Não tributadas e "
         "Outras\".!"},
        {"COD_AJUSTE_ICMS_ST_PCAT66",
         "E_COD_AJUSTE_ICMS_ST_PCAT66",
         "ATENÇÃO: É necessário informar o campo \"Código Ajuste ICMS ST na Condição de "
         "Substituído\".!"},
    };
    for (const auto &code : codes) {
        if (missing(code.column))
            refuse(QString::fromUtf8(code.message), kCat66Page, QString::fromLatin1(code.edit));
    }
}

void EmpresaSaveRules::record1601()
{
    // Rather than refusing, a generated register 1601 with MOV_RECEBER_1601 at 0 gets the value 1.
    if (number("GERAR_REGISTRO_1601") == 1 && number("MOV_RECEBER_1601") == 0)
        column("MOV_RECEBER_1601").setValue(1);
}

void EmpresaSaveRules::passwords()
{
    tavro::db::Field &compras = column("SENHA_AUTENTICACAO");
    tavro::db::Field &financeiro = column("SENHA_FINANC");
    // Both are encrypted into temporaries and written only when both succeed, so a
    // refusal leaves both as typed and none is ever encrypted twice.
    const tavro::company::MailPasswordResult first = storedPassword(compras);
    if (first.code != 0) {
        refuse(QStringLiteral("A senha do E-Mail Setor Compras (aba Parâmetros Internet) não "
                              "pôde ser gravada.\n%1")
                   .arg(first.message),
               QStringLiteral("E_SENHA_AUTENTICACAO"),
               QStringLiteral("E_SENHA_AUTENTICACAO"));
    }
    const tavro::company::MailPasswordResult second = storedPassword(financeiro);
    if (second.code != 0) {
        refuse(QStringLiteral("A senha do E-Mail Setor Financeiro (aba Parâmetros Internet) "
                              "não pôde ser gravada.\n%1")
                   .arg(second.message),
               QStringLiteral("E_SENHA_FINANC"),
               QStringLiteral("E_SENHA_FINANC"));
    }
    // A field is written only when the stored text differs from what it already holds.
    if (first.text != compras.asString())
        compras.setAsString(first.text);
    if (second.text != financeiro.asString())
        financeiro.setAsString(second.text);
}

tavro::company::MailPasswordResult EmpresaSaveRules::storedPassword(tavro::db::Field &password)
{
    // A stored password this installation's key cannot read stayed in the buffer as it
    // was stored; untouched, it is stored again as it is, never encrypted over itself.
    const QString typed = password.asString();
    // Example: a row loaded with password text X that is still X, which decryptMailPassword
    // reports as kMailPasswordNotAuthentic, is returned unchanged with code 0. A new row, whose
    // old value is null, or any edited text goes to encryptMailPassword.
    if (!password.oldValue().isNull() && typed == password.oldValue().toString()
        && tavro::company::decryptMailPassword(typed).code
               == tavro::company::kMailPasswordNotAuthentic)
        return {0, typed, {}};
    return tavro::company::encryptMailPassword(typed);
}

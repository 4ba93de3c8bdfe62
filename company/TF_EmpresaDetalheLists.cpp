/*
 * Builds the record form's data lists from one array of descriptions, and sets up the account
 * query the Fundersul page uses to resolve accounts. Each DetailListDescription names a query, its
 * data source and its SQL. The child lists also name their update table, key and modified columns,
 * sequence, hooks and grid columns. buildDetailList receives companyCode as the source of the
 * company key. The before-post hooks run the dialogs' checks and the duplicate fiscal benefit
 * check, and the reopen helpers rerun one list or a group of lists after their rows changed.
 */
#include "company/TF_EmpresaDetalhe.h"

#include "ui_TF_EmpresaDetalhe.h"

#include "company/BeneficioFiscalDuplicado.h"
#include "company/DetailList.h"
#include "company/FundersulAccountRule.h"
#include "company/dialogs/TF_EmpresaDetalheBeneficioFiscalICMS.h"
#include "company/dialogs/TF_EmpresaDetalheSubstitutoTributario.h"
#include "module/core/DataRoutines.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"

// The record form's lists over tables and the company's child-row lists.

namespace {

// The company key column, shared by the substitute description, companyCode and the benefit check.
const QString kCompany = QStringLiteral("CODIGO_EMPRESA");

} // namespace

using tavro::company::DetailListDescription;
using tavro::company::reopen;

// Describes the seven lists, builds them in order, then creates Q_ContaContabil with its SQL and
// float parameters. The first three name no update table and read the adjustment and credit tables
// whole. The other four are the company's child lists: each is filtered by the company code and
// written back through its update description.
void TF_EmpresaDetalhe::createDetailLists()
{
    const QString code = QStringLiteral("Código");
    // For the CFOP, bank history and benefit lists, every key column is also a modified column, so
    // one list serves both roles.
    const QStringList cfopColumns{QStringLiteral("id_cfop_icmsst_substituido"),
                                  QStringLiteral("codigo_empresa"),
                                  QStringLiteral("codigo_natureza_operacao")};
    const QStringList historyColumns{QStringLiteral("id_empresa_hist_bancario_efd"),
                                     QStringLiteral("codigo_empresa"),
                                     QStringLiteral("codigo_historico_bancario")};
    // The benefit list writes its operation too. A new row starts as 'A' through newRowValues, and
    // the list SQL shows anything other than 'I' or 'F', null included, as "Ambas"; for example,
    // 'F' reads "Interestadual".
    const QStringList benefitColumns{QStringLiteral("id_empresa_beneficio_icms"),
                                     QStringLiteral("codigo_empresa"),
                                     QStringLiteral("codigo_situacao_tributaria"),
                                     QStringLiteral("codigo_beneficio"),
                                     QStringLiteral("operacao")};
    // Two of the read-only lists add a 'Nenhum' row with code 0 through UNION ALL, so code 0 can
    // be chosen beside the table's own codes; qryTipoCredito, for example, shows it as "0 -
    // Nenhum".
    const DetailListDescription lists[] = {
        {.queryName = "q_ajuste",
         .query = &q_ajuste,
         .sourceName = "ds_ajuste",
         .source = &ds_ajuste,
         .sql = {QStringLiteral("SELECT /*PRG# 5998*/ *"),
                 QStringLiteral("FROM TAVRO_FIS.AJUSTE_PIS_COFINS"),
                 QStringLiteral("ORDER BY CODIGO_AJUSTE")}},
        {.queryName = "qryCodigoAjuste",
         .query = &qryCodigoAjuste,
         .sourceName = "dsCodigoAjuste",
         .source = &dsCodigoAjuste,
         .sql = {QStringLiteral("SELECT /*PRG# 5998*/ CODIGO_AJUSTE, DESCRICAO,"),
                 QStringLiteral("       CODIGO_AJUSTE || ' - ' || DESCRICAO DESC_AJUSTE"),
                 QStringLiteral("FROM TAVRO_FIS.AJUSTE_PIS_COFINS"),
                 QStringLiteral("UNION ALL"),
                 QStringLiteral("SELECT 0, 'Nenhum', 0 || ' - ' || 'Nenhum' FROM DUAL"),
                 QStringLiteral("ORDER BY CODIGO_AJUSTE")}},
        {.queryName = "qryTipoCredito",
         .query = &qryTipoCredito,
         .sourceName = "dsTipoCredito",
         .source = &dsTipoCredito,
         .sql = {QStringLiteral("SELECT /*PRG# 5998*/ CODIGO_CREDITO,"),
                 QStringLiteral("       CODIGO_CREDITO || ' - ' || DESCRICAO CODIGO_DESCRICAO,"),
                 QStringLiteral("       DESCRICAO"),
                 QStringLiteral("FROM TAVRO_FIS.TIPO_CREDITO_PIS_COFINS"),
                 QStringLiteral("UNION ALL"),
                 QStringLiteral("SELECT 0, 0 || ' - ' || 'Nenhum', 'Nenhum' FROM DUAL"),
                 QStringLiteral("ORDER BY CODIGO_CREDITO")}},
        // A state typed that does not exist is stored as typed: the row stays listed,
        // without a name, so that it can be corrected or deleted.
        {.queryName = "Q_Substituto",
         .query = &Q_Substituto,
         .sourceName = "DS_Substituto",
         .source = &DS_Substituto,
         .sql = {QStringLiteral("SELECT /*PRG# 5998*/ SUBSTITUTO_TRIBUTARIO.*,"),
                 QStringLiteral("       ESTADO.NOME DESCRICAO_UF"),
                 QStringLiteral("FROM TAVRO_FIS.SUBSTITUTO_TRIBUTARIO"),
                 QStringLiteral("LEFT JOIN TAVRO_MAT.ESTADO"),
                 QStringLiteral("   ON (ESTADO.UF = SUBSTITUTO_TRIBUTARIO.UF)"),
                 QStringLiteral("WHERE SUBSTITUTO_TRIBUTARIO.CODIGO_EMPRESA = :CODIGO_EMPRESA")},
         .updateName = "Upd_Substituto",
         .update = &Upd_Substituto,
         .table = QStringLiteral("TAVRO_FIS.SUBSTITUTO_TRIBUTARIO"),
         .columns = {QStringLiteral("ID_SUBSTITUTO_TRIBUTARIO"),
                     kCompany,
                     QStringLiteral("UF"),
                     QStringLiteral("INSCRICAO_ESTADUAL")},
         .modified = {kCompany, QStringLiteral("UF"), QStringLiteral("INSCRICAO_ESTADUAL")},
         .sequence = QStringLiteral("Tavro_Fis.SQ_Substituto_Tributario"),
         .beforePost = [this] { Q_SubstitutoBeforePost(); },
         .grid = m_detail->grdSubstituto,
         .gridColumns = {{"UF", QStringLiteral("UF"), 40},
                         {"INSCRICAO_ESTADUAL", QStringLiteral("Inscrição Estadual"), 150}}},
        // The natures carry a variant in their decimals; the list holds whole CFOPs.
        {.queryName = "Qr_CFOP_Substituido",
         .query = &Qr_CFOP_Substituido,
         .sourceName = "DS_CFOP_Substituido",
         .source = &DS_CFOP_Substituido,
         .sql = {QStringLiteral("SELECT /*PRG# 5998*/ c.id_cfop_icmsst_substituido,"),
                 QStringLiteral("       c.codigo_empresa,"),
                 QStringLiteral(
                     "       TRUNC(c.codigo_natureza_operacao) codigo_natureza_operacao,"),
                 QStringLiteral("       n.nome"),
                 QStringLiteral("FROM tavro_fis.cfop_icmsst_substituido c"),
                 QStringLiteral("INNER JOIN tavro_mat.natureza_operacao n"),
                 QStringLiteral("   ON (n.codigo_natureza_operacao = c.codigo_natureza_operacao)"),
                 QStringLiteral("WHERE c.codigo_empresa = :codigo_empresa")},
         .updateName = "Upd_CFOP_Substituido",
         .update = &Upd_CFOP_Substituido,
         .table = QStringLiteral("tavro_fis.cfop_icmsst_substituido"),
         .columns = cfopColumns,
         .modified = cfopColumns,
         .sequence = QStringLiteral("TAVRO_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO"),
         .writtenAtOnce = true,
         .afterOpen = [this] { Qr_CFOP_SubstituidoAfterOpen(); },
         .grid = m_detail->grdCFOPSubstituido,
         .gridColumns = {{"CODIGO_NATUREZA_OPERACAO", code, 60},
                         {"NOME", QStringLiteral("Nome"), 300}}},
        {.queryName = "Qr_HistoricoBancarioEFD",
         .query = &Qr_HistoricoBancarioEFD,
         .sourceName = "DS_HistoricoBancarioEFD",
         .source = &DS_HistoricoBancarioEFD,
         .sql = {QStringLiteral("SELECT /*PRG# 5998*/ e.id_empresa_hist_bancario_efd,"),
                 QStringLiteral("       e.codigo_empresa,"),
                 QStringLiteral("       e.codigo_historico_bancario,"),
                 QStringLiteral("       h.descricao"),
                 QStringLiteral("FROM tavro_fis.empresa_historico_bancario_efd e"),
                 QStringLiteral("INNER JOIN tavro_fin.historico_bancario h"),
                 QStringLiteral(
                     "   ON (h.codigo_historico_bancario = e.codigo_historico_bancario)"),
                 QStringLiteral("WHERE e.codigo_empresa = :codigo_empresa")},
         .updateName = "Upd_HistoricoBancarioEFD",
         .update = &Upd_HistoricoBancarioEFD,
         .table = QStringLiteral("tavro_fis.empresa_historico_bancario_efd"),
         .columns = historyColumns,
         .modified = historyColumns,
         .sequence = QStringLiteral("TAVRO_FIS.SQ_EMPRESA_HIST_BANCARIO_EFD"),
         .writtenAtOnce = true,
         .afterOpen = [this] { Qr_HistoricoBancarioEFDAfterOpen(); },
         .grid = m_detail->grdHistoricoBancarioEFD,
         .gridColumns = {{"CODIGO_HISTORICO_BANCARIO", code, 60},
                         {"DESCRICAO", QStringLiteral("Histórico"), 300}}},
        // A benefit whose CST left the table stays listed, without a description. A new
        // benefit counts for both operations until one is chosen.
        {.queryName = "qryEmpresaCST",
         .query = &qryEmpresaCST,
         .sourceName = "dsEmpresaCST",
         .source = &dsEmpresaCST,
         .sql = {QStringLiteral("SELECT /*PRG# 5998*/ ebi.*,"),
                 QStringLiteral("       sti.Descricao,"),
                 QStringLiteral("       DECODE(NVL(ebi.operacao, 'A'), 'I', 'Interna',"),
                 QStringLiteral("              'F', 'Interestadual', 'Ambas') Operacao_Descricao"),
                 QStringLiteral("FROM tavro_fis.empresa_beneficio_icms ebi"),
                 QStringLiteral("LEFT JOIN tavro_fis.situacao_tributaria sti"),
                 QStringLiteral("   ON (sti.codigo_situacao_tributaria ="),
                 QStringLiteral("       ebi.codigo_situacao_tributaria)"),
                 QStringLiteral("WHERE ebi.codigo_empresa = :codigo_empresa"),
                 QStringLiteral("ORDER BY ebi.codigo_situacao_tributaria")},
         .updateName = "udsEmpresaCST",
         .update = &udsEmpresaCST,
         .table = QStringLiteral("tavro_fis.empresa_beneficio_icms"),
         .columns = benefitColumns,
         .modified = benefitColumns,
         .sequence = QStringLiteral("Tavro_Fis.SQ_EMPRESA_BENEFICIO_ICMS"),
         .newRowValues = {{QStringLiteral("OPERACAO"), QStringLiteral("A")},
                          {QStringLiteral("OPERACAO_DESCRICAO"), QStringLiteral("Ambas")}},
         .beforePost = [this] { qryEmpresaCSTBeforePost(); },
         .grid = m_detail->grdEmpresaCSTDBTb,
         .gridColumns = {{"CODIGO_SITUACAO_TRIBUTARIA", QStringLiteral("CST"), 50},
                         {"DESCRICAO", QStringLiteral("Descrição CST"), 250},
                         {"CODIGO_BENEFICIO", QStringLiteral("Código Beneficio"), 100},
                         {"OPERACAO_DESCRICAO", QStringLiteral("Operação"), 100}}},
    };
    // Every list gets the same lambda, so the company code is read from the form whenever a list
    // asks for it, not fixed at creation.
    for (const DetailListDescription &list : lists)
        tavro::company::buildDetailList(this, list, [this] { return companyCode(); });

    // Read by verifica_conta_contabil and costObjectSelection. For each matching account it gives
    // the cost-centre flag, the number of linked cost objects and the account key. The single
    // object's code and description appear only when there is exactly one: with three linked
    // objects, possui_objeto_custo is 3, DECODE gives a null code, and the left join gives a null
    // descricao.
    Q_ContaContabil = new tavro::db::Query(this);
    Q_ContaContabil->setObjectName(QStringLiteral("Q_ContaContabil"));
    Q_ContaContabil->setDatabaseName(QStringLiteral("Data_Base"));
    // A branch keeps its accounts in its head office's chart. The account of a number is
    // the one the Fundersul rule accepts, the company's own before its head office's; a
    // number no such account has finds no row.
    Q_ContaContabil->setSql(
        {QStringLiteral("SELECT /*PRG# 5998*/ x.conta,"),
         QStringLiteral("       x.possui_centro_custo,"),
         QStringLiteral("       x.possui_objeto_custo,"),
         QStringLiteral("       x.codigo_objeto_custo,"),
         QStringLiteral("       x.codigo_conta_contabil,"),
         QStringLiteral("       o.descricao"),
         QStringLiteral("FROM (SELECT c.conta,"),
         QStringLiteral("             c.codigo_empresa,"),
         QStringLiteral("             c.possui_centro_custo,"),
         QStringLiteral("             c.codigo_conta_contabil,"),
         QStringLiteral("             (SELECT COUNT(*)"),
         QStringLiteral("                FROM tavro_fis.conta_contabil_objeto_custo co"),
         QStringLiteral("               WHERE co.codigo_conta_contabil ="),
         QStringLiteral("                     c.codigo_conta_contabil) possui_objeto_custo,"),
         QStringLiteral("             (SELECT DECODE(COUNT(*), 1, MAX(co.codigo_objeto_custo),"),
         QStringLiteral("                            NULL)"),
         QStringLiteral("                FROM tavro_fis.conta_contabil_objeto_custo co"),
         QStringLiteral("               WHERE co.codigo_conta_contabil ="),
         QStringLiteral("                     c.codigo_conta_contabil) codigo_objeto_custo"),
         QStringLiteral("        FROM tavro_fis.conta_contabil c"),
         QStringLiteral("       WHERE c.conta = :conta"),
         QStringLiteral("         AND ")
             + tavro::company::fundersulAccountCondition(QStringLiteral("c"))
             + QStringLiteral(") x"),
         QStringLiteral("LEFT JOIN tavro_ger.objeto_custo o"),
         QStringLiteral("   ON (o.codigo_objeto_custo = x.codigo_objeto_custo)"),
         QStringLiteral("ORDER BY ") + tavro::company::fundersulAccountOrder(QStringLiteral("x"))});
    // Every parameter, conta and any the Fundersul condition brings, is typed Float, matching the
    // setAsFloat calls in verifica_conta_contabil.
    for (tavro::db::Param &param : Q_ContaContabil->params())
        param.dataType = tavro::db::FieldType::Float;
}

// Reads the company code from the data set behind the code edit. A missing source, a missing data
// set or a closed data set gives a null QVariant, which callers that turn it into a number receive
// as 0.
QVariant TF_EmpresaDetalhe::companyCode() const
{
    const tavro::db::DataSource *source = m_detail->E_CODIGO_EMPRESA->dataSource();
    if (!source || !source->dataSet() || !source->dataSet()->isActive())
        return {};
    return source->dataSet()->fieldByName(kCompany).value();
}

void TF_EmpresaDetalhe::Q_SubstitutoBeforePost()
{
    // The substitute dialog's state registration check runs only when that dialog exists.
    if (F_EmpresaDetalheSubstitutoTributario)
        F_EmpresaDetalheSubstitutoTributario->verificaInscricaoEstadual();
}

// Runs the benefit dialog's CST check when that dialog exists, then the duplicate check with the
// row's CST, operation, own key and company. The key is passed as a raw value, so a new row passes
// whatever its key holds before posting.
void TF_EmpresaDetalhe::qryEmpresaCSTBeforePost()
{
    if (F_EmpresaDetalheBeneficioFiscalICMS)
        F_EmpresaDetalheBeneficioFiscalICMS->verificaCST();
    const tavro::db::Query &benefit = *qryEmpresaCST;
    verifica_beneficio_fiscal_duplicado(
        benefit.fieldByName(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")).asString(),
        benefit.fieldByName(QStringLiteral("OPERACAO")).asString(),
        benefit.fieldByName(QStringLiteral("ID_EMPRESA_BENEFICIO_ICMS")).value(),
        benefit.fieldByName(kCompany).asFloat());
}

// Reruns the four fixed lists; each pointer is dereferenced, so all four must exist before this is
// called.
void TF_EmpresaDetalhe::reopenFixedLists()
{
    for (tavro::db::Query *list :
         {Q_Atividade, Q_Regime_Tributario, Q_FormaEscrituracao, Q_PublicacaoSerasa})
        reopen(*list);
}

void TF_EmpresaDetalhe::reopenSubstitutes()
{
    reopen(*Q_Substituto);
}

// Called after the fiscal benefit update dialog closes, on success or failure alike.
void TF_EmpresaDetalhe::reopenFiscalBenefits()
{
    reopen(*qryEmpresaCST);
}

void TF_EmpresaDetalhe::reopenBankHistories()
{
    reopen(*Qr_HistoricoBancarioEFD);
}

void TF_EmpresaDetalhe::reopenAdjustments()
{
    reopen(*q_ajuste);
}

// Credit types and adjustment codes are reopened together, credit types first.
void TF_EmpresaDetalhe::reopenCreditTypesAndAdjustments()
{
    reopen(*qryTipoCredito);
    reopen(*qryCodigoAjuste);
}

void TF_EmpresaDetalhe::reopenSubstitutedCfops()
{
    reopen(*Qr_CFOP_Substituido);
}

#include "company/TF_EmpresaDetalhe.h"

#include "ui_TF_EmpresaDetalhe.h"

#include "company/BeneficioFiscalDuplicado.h"
#include "company/FundersulAccountRule.h"
#include "company/dialogs/TF_EmpresaDetalheBeneficioFiscalICMS.h"
#include "company/dialogs/TF_EmpresaDetalheSubstitutoTributario.h"
#include "module/core/DataRoutines.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/widgets/DBEdit.h"

// The record form's lists over tables and the company's child-row lists.

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
const QString kCompany = QStringLiteral("CODIGO_EMPRESA");
const QString kCompanyParam = QStringLiteral("codigo_empresa");

tavro::db::Query *newQuery(QObject *owner, const char *name, const QStringList &sql)
{
    auto *query = new tavro::db::Query(owner);
    query->setObjectName(QString::fromLatin1(name));
    query->setDatabaseName(kDataBase);
    query->setSql(sql);
    // The keys a list is read by are floating-point numbers.
    for (tavro::db::Param &param : query->params())
        param.dataType = tavro::db::FieldType::Float;
    return query;
}

tavro::db::DataSource *newSource(QObject *owner, const char *name, tavro::db::Query *list)
{
    auto *source = new tavro::db::DataSource(owner);
    source->setObjectName(QString::fromLatin1(name));
    source->setDataSet(list);
    return source;
}

// The statements of a child list: insert of every column, modify of the modified columns
// and delete, both found by the old value of the row's id.
tavro::db::UpdateSql *newUpdate(QObject *owner,
                                const char *name,
                                const QString &table,
                                const QString &id,
                                const QStringList &inserted,
                                const QStringList &modified)
{
    auto *update = new tavro::db::UpdateSql(owner);
    update->setObjectName(QString::fromLatin1(name));
    QStringList values;
    for (const QString &column : inserted)
        values << u':' + column;
    update->setInsertSql({QStringLiteral("INSERT /*PRG# 5998*/ INTO %1").arg(table),
                          QStringLiteral("  (%1)").arg(inserted.join(QStringLiteral(", "))),
                          QStringLiteral("VALUES"),
                          QStringLiteral("  (%1)").arg(values.join(QStringLiteral(", ")))});
    QStringList modify{QStringLiteral("UPDATE /*PRG# 5998*/ %1 SET").arg(table)};
    for (qsizetype i = 0; i < modified.size(); ++i) {
        modify << QStringLiteral("  %1 = :%1%2")
                      .arg(modified.at(i),
                           i + 1 < modified.size() ? QStringLiteral(",") : QString());
    }
    modify << QStringLiteral("WHERE %1 = :OLD_%1").arg(id);
    update->setModifySql(modify);
    update->setDeleteSql({QStringLiteral("DELETE /*PRG# 5998*/ FROM %1").arg(table),
                          QStringLiteral("WHERE %1 = :OLD_%1").arg(id)});
    return update;
}

// The company's code as the lists are read by it; no company reads no rows.
void setCompanyParam(tavro::db::Query &list, const QVariant &code)
{
    tavro::db::Param &param = list.paramByName(kCompanyParam);
    if (code.isNull())
        param.clear();
    else
        param.setAsFloat(code.toDouble());
}

void reopen(tavro::db::Query *list)
{
    list->close();
    list->open();
}

} // namespace

void TF_EmpresaDetalhe::createDetailLists()
{
    q_ajuste = newQuery(this,
                        "q_ajuste",
                        {QStringLiteral("SELECT /*PRG# 5998*/ *"),
                         QStringLiteral("FROM TAVRO_FIS.AJUSTE_PIS_COFINS"),
                         QStringLiteral("ORDER BY CODIGO_AJUSTE")});
    ds_ajuste = newSource(this, "ds_ajuste", q_ajuste);

    qryCodigoAjuste
        = newQuery(this,
                   "qryCodigoAjuste",
                   {QStringLiteral("SELECT /*PRG# 5998*/ CODIGO_AJUSTE, DESCRICAO,"),
                    QStringLiteral("       CODIGO_AJUSTE || ' - ' || DESCRICAO DESC_AJUSTE"),
                    QStringLiteral("FROM TAVRO_FIS.AJUSTE_PIS_COFINS"),
                    QStringLiteral("UNION ALL"),
                    QStringLiteral("SELECT 0, 'Nenhum', 0 || ' - ' || 'Nenhum' FROM DUAL"),
                    QStringLiteral("ORDER BY CODIGO_AJUSTE")});
    dsCodigoAjuste = newSource(this, "dsCodigoAjuste", qryCodigoAjuste);

    qryTipoCredito
        = newQuery(this,
                   "qryTipoCredito",
                   {QStringLiteral("SELECT /*PRG# 5998*/ CODIGO_CREDITO,"),
                    QStringLiteral("       CODIGO_CREDITO || ' - ' || DESCRICAO CODIGO_DESCRICAO,"),
                    QStringLiteral("       DESCRICAO"),
                    QStringLiteral("FROM TAVRO_FIS.TIPO_CREDITO_PIS_COFINS"),
                    QStringLiteral("UNION ALL"),
                    QStringLiteral("SELECT 0, 0 || ' - ' || 'Nenhum', 'Nenhum' FROM DUAL"),
                    QStringLiteral("ORDER BY CODIGO_CREDITO")});
    dsTipoCredito = newSource(this, "dsTipoCredito", qryTipoCredito);

    // A state typed that does not exist is stored as typed: the row stays listed, without
    // a name, so that it can be corrected or deleted.
    Q_Substituto = newQuery(this,
                            "Q_Substituto",
                            {QStringLiteral("SELECT /*PRG# 5998*/ SUBSTITUTO_TRIBUTARIO.*,"),
                             QStringLiteral("       ESTADO.NOME DESCRICAO_UF"),
                             QStringLiteral("FROM TAVRO_FIS.SUBSTITUTO_TRIBUTARIO"),
                             QStringLiteral("LEFT JOIN TAVRO_MAT.ESTADO"),
                             QStringLiteral("   ON (ESTADO.UF = SUBSTITUTO_TRIBUTARIO.UF)"),
                             QStringLiteral(
                                 "WHERE SUBSTITUTO_TRIBUTARIO.CODIGO_EMPRESA = :CODIGO_EMPRESA")});
    Upd_Substituto = newUpdate(this,
                               "Upd_Substituto",
                               QStringLiteral("TAVRO_FIS.SUBSTITUTO_TRIBUTARIO"),
                               QStringLiteral("ID_SUBSTITUTO_TRIBUTARIO"),
                               {QStringLiteral("ID_SUBSTITUTO_TRIBUTARIO"),
                                kCompany,
                                QStringLiteral("UF"),
                                QStringLiteral("INSCRICAO_ESTADUAL")},
                               {kCompany,
                                QStringLiteral("UF"),
                                QStringLiteral("INSCRICAO_ESTADUAL")});
    Q_Substituto->setCachedUpdates(true);
    Q_Substituto->setUpdateObject(Upd_Substituto);
    Q_Substituto->events.afterInsert = [this](tavro::db::Query &) { Q_SubstitutoAfterInsert(); };
    Q_Substituto->events.beforePost = [this](tavro::db::Query &) { Q_SubstitutoBeforePost(); };
    DS_Substituto = newSource(this, "DS_Substituto", Q_Substituto);

    // The natures carry a variant in their decimals; the list holds whole CFOPs.
    Qr_CFOP_Substituido = newQuery(
        this,
        "Qr_CFOP_Substituido",
        {QStringLiteral("SELECT /*PRG# 5998*/ c.id_cfop_icmsst_substituido,"),
         QStringLiteral("       c.codigo_empresa,"),
         QStringLiteral("       TRUNC(c.codigo_natureza_operacao) codigo_natureza_operacao,"),
         QStringLiteral("       n.nome"),
         QStringLiteral("FROM tavro_fis.cfop_icmsst_substituido c"),
         QStringLiteral("INNER JOIN tavro_mat.natureza_operacao n"),
         QStringLiteral("   ON (n.codigo_natureza_operacao = c.codigo_natureza_operacao)"),
         QStringLiteral("WHERE c.codigo_empresa = :codigo_empresa")});
    const QStringList cfopColumns{QStringLiteral("id_cfop_icmsst_substituido"),
                                  QStringLiteral("codigo_empresa"),
                                  QStringLiteral("codigo_natureza_operacao")};
    Upd_CFOP_Substituido = newUpdate(this,
                                     "Upd_CFOP_Substituido",
                                     QStringLiteral("tavro_fis.cfop_icmsst_substituido"),
                                     cfopColumns.first(),
                                     cfopColumns,
                                     cfopColumns);
    Qr_CFOP_Substituido->setCachedUpdates(true);
    Qr_CFOP_Substituido->setUpdateObject(Upd_CFOP_Substituido);
    Qr_CFOP_Substituido->events.beforeOpen = [this](tavro::db::Query &) {
        Qr_CFOP_SubstituidoBeforeOpen();
    };
    Qr_CFOP_Substituido->events.afterInsert = [this](tavro::db::Query &) {
        Qr_CFOP_SubstituidoAfterInsert();
    };
    Qr_CFOP_Substituido->events.afterPost = [this](tavro::db::Query &) {
        Qr_CFOP_SubstituidoAfterPost();
    };
    DS_CFOP_Substituido = newSource(this, "DS_CFOP_Substituido", Qr_CFOP_Substituido);

    Qr_HistoricoBancarioEFD
        = newQuery(this,
                   "Qr_HistoricoBancarioEFD",
                   {QStringLiteral("SELECT /*PRG# 5998*/ e.id_empresa_hist_bancario_efd,"),
                    QStringLiteral("       e.codigo_empresa,"),
                    QStringLiteral("       e.codigo_historico_bancario,"),
                    QStringLiteral("       h.descricao"),
                    QStringLiteral("FROM tavro_fis.empresa_historico_bancario_efd e"),
                    QStringLiteral("INNER JOIN tavro_fin.historico_bancario h"),
                    QStringLiteral(
                        "   ON (h.codigo_historico_bancario = e.codigo_historico_bancario)"),
                    QStringLiteral("WHERE e.codigo_empresa = :codigo_empresa")});
    const QStringList historyColumns{QStringLiteral("id_empresa_hist_bancario_efd"),
                                     QStringLiteral("codigo_empresa"),
                                     QStringLiteral("codigo_historico_bancario")};
    Upd_HistoricoBancarioEFD = newUpdate(this,
                                         "Upd_HistoricoBancarioEFD",
                                         QStringLiteral("tavro_fis.empresa_historico_bancario_efd"),
                                         historyColumns.first(),
                                         historyColumns,
                                         historyColumns);
    Qr_HistoricoBancarioEFD->setCachedUpdates(true);
    Qr_HistoricoBancarioEFD->setUpdateObject(Upd_HistoricoBancarioEFD);
    Qr_HistoricoBancarioEFD->events.beforeOpen = [this](tavro::db::Query &) {
        Qr_HistoricoBancarioEFDBeforeOpen();
    };
    Qr_HistoricoBancarioEFD->events.afterInsert = [this](tavro::db::Query &) {
        Qr_HistoricoBancarioEFDAfterInsert();
    };
    Qr_HistoricoBancarioEFD->events.afterPost = [this](tavro::db::Query &) {
        Qr_HistoricoBancarioEFDAfterPost();
    };
    DS_HistoricoBancarioEFD = newSource(this, "DS_HistoricoBancarioEFD", Qr_HistoricoBancarioEFD);

    // A benefit whose CST left the table stays listed, without a description.
    qryEmpresaCST = newQuery(
        this,
        "qryEmpresaCST",
        {QStringLiteral("SELECT /*PRG# 5998*/ ebi.*,"),
         QStringLiteral("       sti.Descricao,"),
         QStringLiteral("       DECODE(NVL(ebi.operacao, 'A'), 'I', 'Interna',"),
         QStringLiteral("              'F', 'Interestadual', 'Ambas') Operacao_Descricao"),
         QStringLiteral("FROM tavro_fis.empresa_beneficio_icms ebi"),
         QStringLiteral("LEFT JOIN tavro_fis.situacao_tributaria sti"),
         QStringLiteral("   ON (sti.codigo_situacao_tributaria = ebi.codigo_situacao_tributaria)"),
         QStringLiteral("WHERE ebi.codigo_empresa = :codigo_empresa"),
         QStringLiteral("ORDER BY ebi.codigo_situacao_tributaria")});
    const QStringList benefitColumns{QStringLiteral("id_empresa_beneficio_icms"),
                                     QStringLiteral("codigo_empresa"),
                                     QStringLiteral("codigo_situacao_tributaria"),
                                     QStringLiteral("codigo_beneficio"),
                                     QStringLiteral("operacao")};
    udsEmpresaCST = newUpdate(this,
                              "udsEmpresaCST",
                              QStringLiteral("tavro_fis.empresa_beneficio_icms"),
                              benefitColumns.first(),
                              benefitColumns,
                              benefitColumns);
    qryEmpresaCST->setCachedUpdates(true);
    qryEmpresaCST->setUpdateObject(udsEmpresaCST);
    qryEmpresaCST->events.afterInsert = [this](tavro::db::Query &) { qryEmpresaCSTAfterInsert(); };
    qryEmpresaCST->events.beforePost = [this](tavro::db::Query &) { qryEmpresaCSTBeforePost(); };
    dsEmpresaCST = newSource(this, "dsEmpresaCST", qryEmpresaCST);

    // A branch keeps its accounts in its head office's chart. The account of a number is
    // the one the Fundersul rule accepts, the company's own before its head office's; a
    // number no such account has finds no row.
    Q_ContaContabil = newQuery(
        this,
        "Q_ContaContabil",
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
}

QVariant TF_EmpresaDetalhe::companyCode() const
{
    const tavro::db::DataSource *source = m_detail->E_CODIGO_EMPRESA->dataSource();
    if (!source || !source->dataSet() || !source->dataSet()->isActive())
        return {};
    return source->dataSet()->fieldByName(kCompany).value();
}

void TF_EmpresaDetalhe::newChildRow(tavro::db::Query &list,
                                    const QString &idColumn,
                                    const QString &sequence)
{
    list.fieldByName(idColumn).setValue(GetProximoSequencial(sequence));
    list.fieldByName(kCompany).setValue(companyCode());
}

void TF_EmpresaDetalhe::writeAtOnce(tavro::db::Query &list)
{
    list.applyUpdates();
    list.commitUpdates();
}

void TF_EmpresaDetalhe::Q_SubstitutoAfterInsert()
{
    newChildRow(*Q_Substituto,
                QStringLiteral("ID_SUBSTITUTO_TRIBUTARIO"),
                QStringLiteral("Tavro_Fis.SQ_Substituto_Tributario"));
}

void TF_EmpresaDetalhe::Q_SubstitutoBeforePost()
{
    if (F_EmpresaDetalheSubstitutoTributario)
        F_EmpresaDetalheSubstitutoTributario->verificaInscricaoEstadual();
}

void TF_EmpresaDetalhe::Qr_CFOP_SubstituidoBeforeOpen()
{
    setCompanyParam(*Qr_CFOP_Substituido, companyCode());
}

void TF_EmpresaDetalhe::Qr_CFOP_SubstituidoAfterInsert()
{
    newChildRow(*Qr_CFOP_Substituido,
                QStringLiteral("ID_CFOP_ICMSST_SUBSTITUIDO"),
                QStringLiteral("TAVRO_FIS.SQ_CFOP_ICMSST_SUBSTITUIDO"));
}

void TF_EmpresaDetalhe::Qr_CFOP_SubstituidoAfterPost()
{
    writeAtOnce(*Qr_CFOP_Substituido);
}

void TF_EmpresaDetalhe::Qr_HistoricoBancarioEFDBeforeOpen()
{
    setCompanyParam(*Qr_HistoricoBancarioEFD, companyCode());
}

void TF_EmpresaDetalhe::Qr_HistoricoBancarioEFDAfterInsert()
{
    newChildRow(*Qr_HistoricoBancarioEFD,
                QStringLiteral("ID_EMPRESA_HIST_BANCARIO_EFD"),
                QStringLiteral("TAVRO_FIS.SQ_EMPRESA_HIST_BANCARIO_EFD"));
}

void TF_EmpresaDetalhe::Qr_HistoricoBancarioEFDAfterPost()
{
    writeAtOnce(*Qr_HistoricoBancarioEFD);
}

void TF_EmpresaDetalhe::qryEmpresaCSTAfterInsert()
{
    newChildRow(*qryEmpresaCST,
                QStringLiteral("ID_EMPRESA_BENEFICIO_ICMS"),
                QStringLiteral("Tavro_Fis.SQ_EMPRESA_BENEFICIO_ICMS"));
    qryEmpresaCST->fieldByName(QStringLiteral("OPERACAO")).setAsString(QStringLiteral("A"));
    qryEmpresaCST->fieldByName(QStringLiteral("OPERACAO_DESCRICAO"))
        .setAsString(QStringLiteral("Ambas"));
}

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

void TF_EmpresaDetalhe::reopenFixedLists()
{
    for (tavro::db::Query *list :
         {Q_Atividade, Q_Regime_Tributario, Q_FormaEscrituracao, Q_PublicacaoSerasa})
        reopen(list);
}

void TF_EmpresaDetalhe::reopenSubstitutes()
{
    Q_Substituto->close();
    setCompanyParam(*Q_Substituto, companyCode());
    Q_Substituto->open();
}

void TF_EmpresaDetalhe::reopenFiscalBenefits()
{
    qryEmpresaCST->close();
    setCompanyParam(*qryEmpresaCST, companyCode());
    qryEmpresaCST->open();
}

void TF_EmpresaDetalhe::reopenBankHistories()
{
    reopen(Qr_HistoricoBancarioEFD);
}

void TF_EmpresaDetalhe::reopenAdjustments()
{
    reopen(q_ajuste);
}

void TF_EmpresaDetalhe::reopenCreditTypesAndAdjustments()
{
    reopen(qryTipoCredito);
    reopen(qryCodigoAjuste);
}

void TF_EmpresaDetalhe::reopenSubstitutedCfops()
{
    reopen(Qr_CFOP_Substituido);
}

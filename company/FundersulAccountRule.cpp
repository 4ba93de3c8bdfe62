/*
 * Builds the SQL fragments of the Fundersul account rule, with the caller's alias put in every
 * place %1 appears, so the same text serves any query that names the account table differently.
 */
#include "company/FundersulAccountRule.h"

namespace tavro::company {

QString fundersulAccountCondition(const QString &alias)
{
    return QStringLiteral("%1.ativa = 1 AND %1.visivel_financeiro = 1"
                          " AND tavro_fis.pkg_conta_contabil.possui_filhos("
                          "%1.codigo_conta_contabil) = 0"
                          " AND (%1.codigo_empresa = :codigo_empresa"
                          " OR %1.codigo_empresa IN (SELECT e.codigo_empresa"
                          " FROM tavro_fis.filial e"
                          " WHERE e.codigo_empresa_filial = :codigo_empresa))")
        .arg(alias);
}

QString fundersulAccountOrder(const QString &alias)
{
    // With alias c, the company's own account sorts as 0 and a head office's as 1, and ties go by
    // c.codigo_conta_contabil.
    return QStringLiteral("CASE WHEN %1.codigo_empresa = :codigo_empresa THEN 0 ELSE 1 END,"
                          " %1.codigo_conta_contabil")
        .arg(alias);
}

} // namespace tavro::company

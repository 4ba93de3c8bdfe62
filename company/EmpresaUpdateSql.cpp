/*
 * Builds the three statements that write TAVRO_FIS.EMPRESA, each as a list of SQL lines, from the
 * column list of companyCatalogueColumns. Every column goes through valueOf to get what is written
 * for it, and listed joins the items so that only the last one has no trailing comma, whatever the
 * number of columns.
 */
#include "company/EmpresaUpdateSql.h"

#include "company/CompanyCatalogue.h"

namespace tavro::company {

namespace {

// The key column: update leaves it out of its SET list, because update and delete find the row by
// the :OLD_CODIGO_EMPRESA parameter instead.
const QString kCode = QStringLiteral("CODIGO_EMPRESA");

// The value written for a column: its parameter, or the expression that replaces it.
QString valueOf(const QString &column)
{
    // The parameter appears twice and one arg fills both, so METODO_AJUS_TIPO_CREDITO gives
    // DECODE(:METODO_AJUS_TIPO_CREDITO,0,NULL,:METODO_AJUS_TIPO_CREDITO).
    if (column == u"METODO_AJUS_TIPO_CREDITO" || column == u"METODO_AJUS_CODIGO_AJUSTE")
        return QStringLiteral("DECODE(:%1,0,NULL,:%1)").arg(column);
    if (column == u"GERA_REGISTRO_C197_PCAT66" || column == u"GERA_REGISTRO_D197_PCAT66")
        return QStringLiteral("NVL(:%1,0)").arg(column);
    return u':' + column;
}

// Each line but the last ends with a comma.
QStringList listed(const QStringList &items, const QString &indent)
{
    QStringList lines;
    // Three items a, b, c with a three-blank indent give "   a,", "   b,", "   c"; a single item
    // gets no comma, and no items give no lines.
    for (qsizetype i = 0; i < items.size(); ++i)
        lines << indent + items.at(i) + (i + 1 < items.size() ? QStringLiteral(",") : QString());
    return lines;
}

} // namespace

QStringList empresaInsertSql()
{
    const QStringList &columns = companyCatalogueColumns();
    QStringList values;
    for (const QString &column : columns)
        values << valueOf(column);
    QStringList lines{QStringLiteral("insert /*PRG #3611*/ into TAVRO_FIS.EMPRESA"),
                      QStringLiteral("  (")};
    lines << listed(columns, QStringLiteral("   "));
    lines << QStringLiteral("  )") << QStringLiteral("values") << QStringLiteral("  (");
    lines << listed(values, QStringLiteral("   "));
    lines << QStringLiteral("  )");
    return lines;
}

QStringList empresaModifySql()
{
    QStringList assignments;
    for (const QString &column : companyCatalogueColumns()) {
        if (column != kCode)
            assignments << column + QStringLiteral(" = ") + valueOf(column);
    }
    QStringList lines{QStringLiteral("update /*PRG #3611*/ TAVRO_FIS.EMPRESA"),
                      QStringLiteral("set")};
    lines << listed(assignments, QStringLiteral("  "));
    lines << QStringLiteral("where") << QStringLiteral("  CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA");
    return lines;
}

QStringList empresaDeleteSql()
{
    return {QStringLiteral("delete /*PRG #3611*/ from TAVRO_FIS.EMPRESA"),
            QStringLiteral("where"),
            QStringLiteral("  CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA")};
}

} // namespace tavro::company

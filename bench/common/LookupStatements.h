#pragma once

#include <QString>
#include <QStringList>

namespace tavro::bench {

// The postal-code lookup's statement: the caller's SELECT between the search and order
// anchors, as the lookup dialog wraps it; closing ends the wrapped SELECT.
inline QStringList lookupSql(const QString &where,
                             const QString &orderBy,
                             const QString &closing = QStringLiteral(")"))
{
    QStringList lines = {QStringLiteral("SELECT * FROM ("),
                         QStringLiteral(
                             "Select CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", "
                             "C.DESCRICAO \"Cidade\", C.UF \"Estado\" from TAVRO_FIN.CEP CEP, "
                             "TAVRO_FIN.CIDADE C where CEP.CODIGO_CIDADE = C.ID_CIDADE"),
                         closing,
                         QStringLiteral("/* Clausula WHERE */")};
    if (!where.isEmpty())
        lines << where;
    lines << QStringLiteral("/* Clausula ORDER BY */");
    if (!orderBy.isEmpty())
        lines << orderBy;
    return lines;
}

// A street word searched for in each round, the same on both sides; side makes each
// side's text one the engine has not prepared, as when a user types.
inline QString searchLine(int round, const char *side)
{
    static const char *const words[] = {"TIRADENTES",
                                        "FLORES",
                                        "PALMEIRAS",
                                        "RONDON",
                                        "SETEMBRO",
                                        "BARBOSA",
                                        "DUMONT",
                                        "NOVEMBRO"};
    return QStringLiteral("WHERE UPPER(\"Logradouro\") LIKE '%%1%' /* %2 %3 */")
        .arg(QString::fromLatin1(words[round % 8]), QLatin1String(side))
        .arg(round);
}

} // namespace tavro::bench

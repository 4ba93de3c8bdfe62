/*
 * Builds and edits the lookup statements as lists of lines. The caller's SELECT is wrapped under a
 * WHERE marker and an ORDER BY marker; setWhereLine and setOrderLine find the last of each and
 * replace what follows it, so repeated searches and orderings replace their line instead of piling
 * up. Values and names always pass through textLiteral and quotedName.
 */
#include "lookup/LookupStatement.h"

namespace lookup {

namespace {

// Searches from the end, so the wrapper's markers win over the same text inside the caller's
// SELECT, which comes before them.
int lastLineWith(const QStringList &sql, const QString &marker)
{
    for (int i = int(sql.size()) - 1; i >= 0; --i) {
        if (sql.at(i).contains(marker))
            return i;
    }
    return -1;
}

QString shiftCase(const QString &text, char from, char to)
{
    QString result = text;
    for (QChar &c : result) {
        // Only the 26 letters from `from` on are shifted; example: asciiUpper of "ação" gives
        // "AçãO".
        if (c.unicode() >= from && c.unicode() <= from + 25)
            c = QChar(c.unicode() - from + to);
    }
    return result;
}

} // namespace

QString asciiUpper(const QString &text)
{
    return shiftCase(text, 'a', 'A');
}

QString asciiLower(const QString &text)
{
    return shiftCase(text, 'A', 'a');
}

QString textLiteral(const QString &value)
{
    QString doubled = value;
    // Example: O'Brien becomes 'O''Brien'.
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

QString quotedName(const QString &name)
{
    QString doubled = name;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QStringList wrappedStatement(const QString &select)
{
    return {QStringLiteral("SELECT * FROM ("),
            select,
            QStringLiteral(")"),
            QString::fromLatin1(whereMarker),
            QString::fromLatin1(orderMarker)};
}

QString whereLine(const QString &fieldName,
                  CaseMode mode,
                  const QString &operador,
                  const QString &valor)
{
    QString column = quotedName(fieldName);
    QString value = valor;
    switch (mode) {
    case CaseMode::Maiusculas:
        column = QStringLiteral("UPPER(") + column + u')';
        value = asciiUpper(valor);
        break;
    case CaseMode::Minusculas:
        column = QStringLiteral("LOWER(") + column + u')';
        value = asciiLower(valor);
        break;
    case CaseMode::Identico:
        break;
    }
    // Example: field NOME, Maiusculas, Iniciado and " jo" give WHERE UPPER("NOME") LIKE 'JO%' with
    // a trailing blank.
    return QStringLiteral("WHERE ") + column + u' ' + Predicado(operador, value);
}

void setWhereLine(QStringList &sql, const QString &line)
{
    const QString where = QString::fromLatin1(whereMarker);
    int from = lastLineWith(sql, where);
    int to = lastLineWith(sql, QString::fromLatin1(orderMarker));
    if (from < 0) {
        // A statement without the marker takes the search before its order.
        from = to < 0 ? int(sql.size()) : to;
    } else {
        // With the order marker missing or before the WHERE marker, only the marker's own line is
        // taken out.
        if (to < from)
            to = from + 1;
        sql.erase(sql.begin() + from, sql.begin() + to);
    }
    sql.insert(from, where);
    sql.insert(from + 1, line);
}

void setOrderLine(QStringList &sql, const QString &fieldName)
{
    const QString order = QString::fromLatin1(orderMarker);
    const int from = lastLineWith(sql, order);
    // Everything from the last order marker to the end goes, so a new order replaces the old one;
    // with no marker the two lines are appended.
    if (from >= 0)
        sql.erase(sql.begin() + from, sql.end());
    sql << order << QStringLiteral("ORDER BY ") + quotedName(fieldName);
}

} // namespace lookup

QString Predicado(const QString &operador, const QString &valor)
{
    const QString value = valor.trimmed();
    QString comparison;
    // Contendo, Iniciado and Finalizado become LIKE patterns; any other operador is put into the
    // statement as given, before the literal.
    if (operador == QLatin1String("Contendo"))
        comparison = QStringLiteral("LIKE ") + lookup::textLiteral(u'%' + value + u'%');
    else if (operador == QLatin1String("Iniciado"))
        comparison = QStringLiteral("LIKE ") + lookup::textLiteral(value + u'%');
    else if (operador == QLatin1String("Finalizado"))
        comparison = QStringLiteral("LIKE ") + lookup::textLiteral(u'%' + value);
    else
        comparison = operador + u' ' + lookup::textLiteral(value);
    return comparison + u' ';
}

#include "framework/FilteredStatement.h"

using namespace Qt::StringLiterals;

QString filteredStatement(const QString &listSql, const QString &criterion, const QString &keyField)
{
    const QString list = u"SELECT * FROM ( "_s + listSql + u") X"_s;
    if (criterion.trimmed().isEmpty())
        return list;
    if (keyField.isEmpty())
        return list + u" where "_s + criterion.trimmed();
    // The unary plus keeps the engine from reading the rows by the picked keys, which
    // would sort them whole for any order but the key's.
    const QString key = u"X.\""_s + keyField + u'"';
    return list + u" where +"_s + key + u" IN (SELECT "_s + key + u" FROM ( "_s + listSql
           + u") X where "_s + criterion.trimmed() + u')';
}

#include "platform/db/OracleDialect.h"

#include "platform/db/SqlTokenizer.h"

namespace tavro::db {

QStringList parameterNames(const QString &oracleSql)
{
    QStringList names;
    for (const SqlToken &token : tokenizeSql(oracleSql)) {
        if (token.type != SqlToken::Type::Parameter)
            continue;
        const QString name = token.parameterName();
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

} // namespace tavro::db

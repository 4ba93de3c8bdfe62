#pragma once

#include "platform/db/OracleDialect.h"

#include <QSet>

namespace tavro::db {

// Oracle SQL for SQLite. Identifiers outside quotes are upper-cased (as Oracle reports
// them); Oracle functions SQLite lacks are SQL functions registered by
// registerOracleFunctions(); suite routines written schema.package.function (with or
// without parentheses) become calls of the routine's engine function.
class SqliteDialect final : public OracleDialect
{
public:
    // The SQLite function name a routine is registered under:
    // "tavro.pkg_tavro.get_empresa" -> "TAVRO__PKG_TAVRO__GET_EMPRESA".
    static QString routineEngineName(const QString &qualifiedName);

protected:
    TranslatedStatement translateSql(SqlTokens tokens) const override;
    QString engineRoutineName(const QString &qualifiedName) const override
    {
        return routineEngineName(qualifiedName);
    }
    TranslatedStatement translateSetRole(const oraclesql::SetRole &role) const override;
};

} // namespace tavro::db

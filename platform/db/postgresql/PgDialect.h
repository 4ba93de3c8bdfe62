#pragma once

#include "platform/db/OracleDialect.h"

#include <QHash>
#include <QSet>

namespace tavro::db {

// Oracle SQL for PostgreSQL. Names keep Oracle's meaning through PostgreSQL's folding: an
// unquoted name folds to lower case there as it folds to upper case in Oracle, and a
// quoted one has the case of its letters swapped ("Nome" is stored as "nOME"), so every
// name Oracle tells apart stays apart; PgStatement swaps column names back. The Oracle
// functions PostgreSQL lacks or means otherwise live in the schema TAVRO_ORA
// (PgOracleFunctions.h), which every connection makes sure of.
class PgDialect final : public OracleDialect
{
public:
    // schema.package.function -> schema.package__function; schema.function as it is.
    static QString routineEngineName(const QString &qualifiedName);

    // The engine's name for an Oracle name and back: ASCII letters' case swapped.
    static QString swapCase(const QString &name);

protected:
    TranslatedStatement translateSql(SqlTokens tokens) const override;
    QString engineRoutineName(const QString &qualifiedName) const override
    {
        return routineEngineName(qualifiedName);
    }
    TranslatedStatement translateSetRole(const oraclesql::SetRole &role) const override;
};

} // namespace tavro::db

/*
 * Turns Oracle text into engine statements: translate serves repeated texts from a cache of recent
 * ones and otherwise splits the text into statements and sorts each by kind. COMMIT and ROLLBACK
 * pass as fixed statements, null statements vanish, and SET ROLE, procedure calls and plain SQL go
 * to the engine's hooks. A procedure call must name a routine registered with addRoutine.
 */
#include "platform/db/OracleDialect.h"

#include "platform/core/Errors.h"
#include "platform/db/SqlTokenizer.h"

namespace tavro::db {

Translation OracleDialect::translate(const QString &oracleSql) const
{
    // The cache hands back a pointer it owns; the translation is copied out so that a later insert
    // that evicts it cannot invalidate the result.
    if (const Translation *known = m_recent.object(oracleSql))
        return *known;
    Translation translation = translateText(oracleSql);
    // The cache takes ownership of the new copy; m_recent is mutable so that a const translate can
    // fill it.
    m_recent.insert(oracleSql, new Translation(translation));
    return translation;
}

Translation OracleDialect::translateText(const QString &oracleSql) const
{
    using oraclesql::StatementKind;
    const oraclesql::OracleStatements text = oraclesql::splitStatements(oracleSql);
    Translation translation;
    for (const SqlTokens &tokens : text.statements) {
        switch (oraclesql::statementKind(tokens, text.block)) {
        case StatementKind::Null:
            break;
        case StatementKind::Commit:
            translation.statements.push_back(
                {TranslatedStatement::Kind::Commit, QStringLiteral("COMMIT"), {}});
            break;
        case StatementKind::Rollback:
            translation.statements.push_back(
                {TranslatedStatement::Kind::Rollback, QStringLiteral("ROLLBACK"), {}});
            break;
        case StatementKind::SetRole:
            translation.statements.push_back(translateSetRole(oraclesql::setRole(tokens)));
            break;
        case StatementKind::ProcedureCall:
            translation.statements.push_back(translateCall(oraclesql::procedureCall(tokens)));
            break;
        case StatementKind::Sql:
            translation.statements.push_back(translateSql(tokens));
            break;
        }
    }
    return translation;
}

TranslatedStatement OracleDialect::translateCall(const oraclesql::ProcedureCall &procedure) const
{
    using namespace oraclesql;
    if (!hasRoutine(procedure.name))
        throw DatabaseError(
            QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(procedure.name));
    SqlTokens call{word(QStringLiteral("SELECT")), space(), word(engineRoutineName(procedure.name))};
    // Argument tokens follow the routine name as they are; only a call without arguments gets an
    // empty pair of parentheses.
    if (procedure.arguments.empty())
        call.insert(call.end(), {symbol(QStringLiteral("(")), symbol(QStringLiteral(")"))});
    call.insert(call.end(), procedure.arguments.begin(), procedure.arguments.end());
    // The SELECT goes through the engine's translateSql like any plain statement.
    return translateSql(std::move(call));
}

void OracleDialect::addRoutine(const QString &qualifiedName)
{
    m_routines.insert(qualifiedName.trimmed().toUpper());
}

bool OracleDialect::hasRoutine(const QString &qualifiedName) const
{
    return m_routines.contains(qualifiedName.trimmed().toUpper());
}

QStringList parameterNames(const QString &oracleSql)
{
    QStringList names;
    if (!oracleSql.contains(u':'))
        return names; // most statements: not worth reading token by token
    for (const SqlToken &token : tokenizeSql(oracleSql)) {
        if (token.type != SqlToken::Type::Parameter)
            continue;
        const QString name = token.parameterName();
        // Names differing only in case are one parameter; the first spelling is kept.
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

} // namespace tavro::db

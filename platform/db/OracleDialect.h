#pragma once

#include "platform/db/OracleSql.h"

#include <QCache>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace tavro::db {

// One statement ready for an engine. Parameters appear in sql as ?1, ?2, ...;
// ?N stands for parameters[N-1] (a name used twice in the Oracle text is one entry).
struct TranslatedStatement
{
    enum class Kind { Sql, Commit, Rollback };
    Kind kind = Kind::Sql;
    QString sql;
    QStringList parameters; // names as written, without the colon (":1" gives "1")
    // Values the dialect took out of the text to bind them (a password, which must never
    // stand in a statement's text): ?N for N past parameters.size(), in order.
    QVariantList values;
};

// A plain statement gives one entry; a PL/SQL block gives one entry per statement it holds.
struct Translation
{
    std::vector<TranslatedStatement> statements;
};

// Rewrites the module's Oracle SQL into what an engine speaks. Works on tokens:
// string literals, quoted identifiers and comments are never rewritten. Reading the text
// (its statements, COMMIT and ROLLBACK, procedure calls, SET ROLE) is the same for every
// engine; an engine's dialect rewrites each kind of statement in its hooks.
class OracleDialect
{
public:
    virtual ~OracleDialect() = default;

    // Throws tavro::DatabaseError on text it cannot read (an unterminated literal, say).
    // Forms open the same statements again and again (a list refreshed, a lookup
    // searched): the translations of recent texts are kept and given back.
    Translation translate(const QString &oracleSql) const;

    // A routine of the suite, by its qualified Oracle name ("TAVRO.PKG_TAVRO.GET_EMPRESA",
    // "TAVRO.SET_NLS_PARAMETERS"), case-insensitive: a block may call it, a statement use it.
    void addRoutine(const QString &qualifiedName);
    bool hasRoutine(const QString &qualifiedName) const;

protected:
    // A plain statement, or a statement of a block that is no procedure call.
    virtual TranslatedStatement translateSql(SqlTokens tokens) const = 0;
    // The name the engine knows a routine of the suite by.
    virtual QString engineRoutineName(const QString &qualifiedName) const = 0;
    virtual TranslatedStatement translateSetRole(const oraclesql::SetRole &role) const = 0;

private:
    Translation translateText(const QString &oracleSql) const;
    // A procedure call of a block, as a SELECT of the routine; throws DatabaseError for a
    // routine it does not know.
    TranslatedStatement translateCall(const oraclesql::ProcedureCall &call) const;

    QSet<QString> m_routines; // upper-case qualified names

    mutable QCache<QString, Translation> m_recent{256};
};

// The parameter names of an Oracle statement (":name", ":1"), unique, in order of
// first appearance, found outside literals, quoted identifiers and comments.
QStringList parameterNames(const QString &oracleSql);

} // namespace tavro::db

#pragma once

#include <QString>
#include <QStringList>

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
};

// A plain statement gives one entry; a PL/SQL block gives one entry per statement it holds.
struct Translation
{
    std::vector<TranslatedStatement> statements;
};

// Rewrites the module's Oracle SQL into what an engine speaks. Works on tokens:
// string literals, quoted identifiers and comments are never rewritten.
class OracleDialect
{
public:
    virtual ~OracleDialect() = default;

    // Throws tavro::DatabaseError on text it cannot read (an unterminated literal, say).
    virtual Translation translate(const QString &oracleSql) const = 0;
};

// The parameter names of an Oracle statement (":name", ":1"), unique, in order of
// first appearance, found outside literals, quoted identifiers and comments.
QStringList parameterNames(const QString &oracleSql);

} // namespace tavro::db

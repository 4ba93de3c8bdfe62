#pragma once

#include "platform/db/SqlTokenizer.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// Reading Oracle SQL on tokens, for every engine's dialect: finding the significant
// tokens, matching brackets and CASE ... END, dotted name chains, parameters, the
// statements of a PL/SQL block, procedure calls and SET ROLE.

namespace tavro::db::oraclesql {

inline qsizetype size(const SqlTokens &tokens)
{
    return qsizetype(tokens.size());
}

SqlToken word(const QString &text);
SqlToken symbol(const QString &text);
SqlToken space(const QString &text = QStringLiteral(" "));
SqlToken stringLiteral(const QString &value); // quoted, inner quotes doubled

// First significant token at or after from; size() when none.
qsizetype nextSignificant(const SqlTokens &tokens, qsizetype from);
// Last significant token at or before from; -1 when none.
qsizetype previousSignificant(const SqlTokens &tokens, qsizetype from);

bool isNamePart(const SqlToken &token);
// Words that never end an operand nor name a function; after them + and - are signs.
bool isReserved(const SqlToken &token);

// The bracket or CASE/END that matches the one at index; -1 when unbalanced.
qsizetype matchingClose(const SqlTokens &tokens, qsizetype open);
qsizetype matchingOpen(const SqlTokens &tokens, qsizetype close);
qsizetype matchingEnd(const SqlTokens &tokens, qsizetype caseWord);
qsizetype matchingCase(const SqlTokens &tokens, qsizetype endWord);

// A dotted name such as TAVRO_FIS.SQ_X.NEXTVAL: its first and last tokens and its parts.
struct NameChain
{
    qsizetype first = 0;
    qsizetype last = 0;
    QStringList parts;
    bool allWords = true;
};

// The chain that starts at the name token first (the caller checks that no dot precedes).
NameChain chainAt(const SqlTokens &tokens, qsizetype first);
// The first token of the chain that ends at last.
qsizetype chainStart(const SqlTokens &tokens, qsizetype last);
// Whether a chain starts at i: a name with no dot before it.
bool startsChain(const SqlTokens &tokens, qsizetype i);

void replaceRange(SqlTokens &tokens, qsizetype first, qsizetype last, const SqlTokens &with);

// Replaces each :name / :1 by placeholder(N), N counting from 1 one per name
// (case-insensitive); gives the names in the order of N.
QStringList numberParameters(SqlTokens &tokens, const std::function<QString(int)> &placeholder);

// The statements of an Oracle text: one for a plain statement (its comments kept), or the
// statements of a BEGIN ... END; block, split at the semicolons outside brackets. A
// closing semicolon is dropped. Throws DatabaseError with Oracle's message on an empty
// text, a block without its END, or a semicolon inside a plain statement.
struct OracleStatements
{
    bool block = false;
    std::vector<SqlTokens> statements;
};
OracleStatements splitStatements(const QString &oracleSql);

// COMMIT [WORK], ROLLBACK [WORK], SET ROLE r [IDENTIFIED BY p], and the lone NULL of a block.
enum class StatementKind { Sql, Commit, Rollback, SetRole, Null, ProcedureCall };

// A procedure call of a block: a dotted name, then at most an argument list (with its
// brackets, as written).
struct ProcedureCall
{
    QString name;
    SqlTokens arguments;
};

struct SetRole
{
    QString role;                    // upper case
    std::optional<QString> password; // as written, quotes removed
};

StatementKind statementKind(const SqlTokens &tokens, bool inBlock);

// The first token of each column an UPDATE names in its SET list ("SET e.col = ..."),
// in order; none for another statement.
std::vector<qsizetype> setTargets(const SqlTokens &tokens);

// The columns an UPDATE sets to a parameter of the column's own name ("SET NOME = :NOME"),
// as Oracle names them; columns set to anything else are left out.
QStringList columnsSetToTheirParameter(const QString &updateSql);
// For a statement of kind ProcedureCall.
ProcedureCall procedureCall(const SqlTokens &tokens);
// For a statement of kind SetRole.
SetRole setRole(const SqlTokens &tokens);

} // namespace tavro::db::oraclesql

#include "platform/db/sqlite/SqliteDialect.h"

#include "platform/core/Errors.h"
#include "platform/db/OracleRewrites.h"
#include "platform/db/SqlTokenizer.h"

using namespace Qt::StringLiterals;

// OracleDialect splits the text into statements; each plain statement is rewritten on
// tokens, in passes:
//   1. parameters :name / :1 become ?N (one N per name, case-insensitive);
//   2. unquoted words are upper-cased, as Oracle reports unquoted names;
//   3. DELETE gets its FROM, and a table alias of DELETE or UPDATE gets the AS SQLite needs;
//      a closing FOR UPDATE goes;
//   4. name chains: SEQ.NEXTVAL and SCHEMA.SEQ.NEXTVAL become ORA_NEXTVAL(...), suite
//      routines become calls of their engine functions, SYSDATE becomes SYSDATE();
//   5. a / b becomes a * 1.0 / b, as Oracle never divides whole numbers as whole numbers;
//   6. a || b || c becomes ORA_CONCAT(a, b, c), because SQLite's || gives NULL when an
//      operand is NULL while Oracle skips NULL operands.
// Everything else (NVL, DECODE, TRUNC, TO_DATE, SUBSTR, UPPER, LIKE, ...) keeps its Oracle
// spelling: registerOracleFunctions() gives SQLite those functions with Oracle semantics.
// Literals '' stay as written: binding turns empty texts into NULL, and the registered
// functions read an empty text as NULL, but a literal '' compared with = stays a text.

namespace tavro::db {

namespace {

using Type = SqlToken::Type;
using namespace oraclesql;

// Pass 2.
void upperCaseWords(SqlTokens &tokens)
{
    for (SqlToken &token : tokens) {
        if (token.type == Type::Word)
            token.text = token.text.toUpper();
    }
}

// Pass 3 too: a closing FOR UPDATE goes; a save holds the database's write lock from its
// start (BEGIN IMMEDIATE), which keeps every row it reads as read.
void dropRowLock(SqlTokens &tokens)
{
    const qsizetype last = previousSignificant(tokens, size(tokens) - 1);
    const qsizetype before = previousSignificant(tokens, last - 1);
    if (before >= 0 && tokens[before].isWord(u"FOR") && tokens[last].isWord(u"UPDATE"))
        tokens.erase(tokens.begin() + before, tokens.end());
}

// Pass 4.
void rewriteNames(SqlTokens &tokens, const SqliteDialect &dialect)
{
    for (qsizetype i = 0; i < size(tokens); ++i) {
        if (!startsChain(tokens, i))
            continue;
        const NameChain chain = chainAt(tokens, i);
        const qsizetype after = nextSignificant(tokens, chain.last + 1);
        const bool called = after < size(tokens) && tokens[after].isSymbol(u"(");
        const qsizetype count = chain.parts.size();
        if (count >= 2 && count <= 3 && tokens[chain.last].isWord(u"NEXTVAL")) {
            SqlTokens call{word(u"ORA_NEXTVAL"_s), symbol(u"("_s)};
            if (count == 3)
                call.insert(call.end(), {stringLiteral(chain.parts[0]), symbol(u","_s), space()});
            call.push_back(stringLiteral(chain.parts[count - 2]));
            call.push_back(symbol(u")"_s));
            replaceRange(tokens, chain.first, chain.last, call);
            i = chain.first + size(call) - 1;
        } else if (count >= 2 && chain.allWords && dialect.hasRoutine(chain.parts.join(u'.'))) {
            SqlTokens call{word(SqliteDialect::routineEngineName(chain.parts.join(u'.')))};
            if (!called)
                call.insert(call.end(), {symbol(u"("_s), symbol(u")"_s)});
            replaceRange(tokens, chain.first, chain.last, call);
            i = chain.first + size(call) - 1;
        } else if (count == 1 && tokens[i].isWord(u"SYSDATE") && !called) {
            tokens.insert(tokens.begin() + i + 1, {symbol(u"("_s), symbol(u")"_s)});
            i += 2;
        } else {
            i = chain.last;
        }
    }
}

} // namespace

TranslatedStatement SqliteDialect::translateSql(SqlTokens tokens) const
{
    TranslatedStatement statement;
    statement.parameters = numberParameters(tokens, [](int n) { return u'?' + QString::number(n); });
    upperCaseWords(tokens);
    completeDmlTarget(tokens);
    unqualifySetColumns(tokens);
    dropRowLock(tokens);
    rewriteNames(tokens, *this);
    decimalDivision(tokens);
    rewriteConcatenation(tokens, {word(u"ORA_CONCAT"_s), symbol(u"("_s)}, {symbol(u")"_s)});
    statement.sql = joinTokens(tokens).trimmed();
    return statement;
}

// SET ROLE r IDENTIFIED BY p: the suite may register a SET_ROLE routine (role, password);
// without one the role is granted by nature here and the statement does nothing.
TranslatedStatement SqliteDialect::translateSetRole(const SetRole &role) const
{
    const QString setRole = u"SET_ROLE"_s;
    TranslatedStatement statement;
    if (!hasRoutine(setRole)) {
        statement.sql = u"SELECT NULL WHERE 0"_s;
        return statement;
    }
    SqlTokens call{word(u"SELECT"_s),
                   space(),
                   word(routineEngineName(setRole)),
                   symbol(u"("_s),
                   stringLiteral(role.role),
                   symbol(u","_s),
                   space()};
    call.push_back(role.password ? stringLiteral(*role.password) : word(u"NULL"_s));
    call.push_back(symbol(u")"_s));
    statement.sql = joinTokens(call);
    return statement;
}

QString SqliteDialect::routineEngineName(const QString &qualifiedName)
{
    return qualifiedName.trimmed().toUpper().replace(u'.', QStringLiteral("__"));
}

} // namespace tavro::db

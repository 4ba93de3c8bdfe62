#include "platform/db/sqlite/SqliteDialect.h"

#include "platform/core/Errors.h"
#include "platform/db/SqlTokenizer.h"

using namespace Qt::StringLiterals;

// OracleDialect splits the text into statements; each plain statement is rewritten on
// tokens, in passes:
//   1. parameters :name / :1 become ?N (one N per name, case-insensitive);
//   2. unquoted words are upper-cased, as Oracle reports unquoted names;
//   3. DELETE gets its FROM, and a table alias of DELETE or UPDATE gets the AS SQLite needs;
//   4. name chains: SEQ.NEXTVAL and SCHEMA.SEQ.NEXTVAL become ORA_NEXTVAL(...), suite
//      routines become calls of their engine functions, SYSDATE becomes SYSDATE();
//   5. a || b || c becomes ORA_CONCAT(a, b, c), because SQLite's || gives NULL when an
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

// Pass 3. Oracle allows "DELETE table" and "DELETE FROM table t"; SQLite wants the FROM
// and writes an alias as "AS t", in UPDATE too.
void completeDmlTarget(SqlTokens &tokens)
{
    const qsizetype verb = nextSignificant(tokens, 0);
    if (verb >= size(tokens))
        return;
    qsizetype table = nextSignificant(tokens, verb + 1);
    if (tokens[verb].isWord(u"DELETE")) {
        if (table >= size(tokens))
            return;
        if (!tokens[table].isWord(u"FROM")) {
            tokens.insert(tokens.begin() + verb + 1, {space(), word(u"FROM"_s)});
            table = verb + 2;
        }
        table = nextSignificant(tokens, table + 1);
    } else if (!tokens[verb].isWord(u"UPDATE")) {
        return;
    }
    if (table >= size(tokens) || !isNamePart(tokens[table]))
        return;
    const qsizetype alias = nextSignificant(tokens, chainAt(tokens, table).last + 1);
    static const QSet<QString> notAlias = {u"WHERE"_s,
                                           u"SET"_s,
                                           u"AS"_s,
                                           u"RETURNING"_s,
                                           u"INDEXED"_s,
                                           u"NOT"_s,
                                           u"ORDER"_s,
                                           u"LIMIT"_s};
    if (alias >= size(tokens) || !isNamePart(tokens[alias])
        || (tokens[alias].type == Type::Word && notAlias.contains(tokens[alias].text)))
        return;
    tokens.insert(tokens.begin() + alias, {word(u"AS"_s), space()});
}

// Pass 3 too: Oracle accepts "SET e.col = ..." after an alias, SQLite only "SET col = ...".
void unqualifySetColumns(SqlTokens &tokens)
{
    const qsizetype verb = nextSignificant(tokens, 0);
    if (verb >= size(tokens) || !tokens[verb].isWord(u"UPDATE"))
        return;
    int depth = 0;
    bool inSet = false;
    bool assignmentStart = false;
    for (qsizetype i = verb + 1; i < size(tokens); ++i) {
        const SqlToken &token = tokens[i];
        if (!token.isSignificant())
            continue;
        if (assignmentStart && isNamePart(token)) {
            const NameChain chain = chainAt(tokens, i);
            const qsizetype next = nextSignificant(tokens, chain.last + 1);
            assignmentStart = false;
            if (chain.parts.size() == 2 && next < size(tokens) && tokens[next].isSymbol(u"=")) {
                tokens.erase(tokens.begin() + i, tokens.begin() + chain.last);
                continue;
            }
        }
        assignmentStart = false;
        if (token.isSymbol(u"("))
            ++depth;
        else if (token.isSymbol(u")"))
            --depth;
        else if (depth == 0 && token.isWord(u"SET"))
            inSet = assignmentStart = true;
        else if (depth == 0 && token.isWord(u"WHERE"))
            return;
        else if (depth == 0 && inSet && token.isSymbol(u","))
            assignmentStart = true;
    }
}

// Pass 5 helpers: the operands of ||, in SQLite's grammar where || binds tighter than
// every other binary operator. -1 when the text is not an operand (the engine reports it).
bool startsOperand(const SqlToken &before)
{
    return (before.type == Type::Symbol && !before.isSymbol(u")")) || isReserved(before);
}

qsizetype operandStart(const SqlTokens &tokens, qsizetype last)
{
    if (last < 0)
        return -1;
    const SqlToken &token = tokens[last];
    qsizetype start = -1;
    if (token.isSymbol(u")")) {
        start = matchingOpen(tokens, last);
        const qsizetype name = previousSignificant(tokens, start - 1);
        if (start >= 0 && name >= 0 && isNamePart(tokens[name]) && !isReserved(tokens[name]))
            start = chainStart(tokens, name);
    } else if (token.isWord(u"END")) {
        start = matchingCase(tokens, last);
    } else if (isNamePart(token) && !isReserved(token)) {
        start = chainStart(tokens, last);
    } else if (token.type == Type::String || token.type == Type::Number
               || token.type == Type::Parameter) {
        start = last;
    }
    if (start < 0)
        return -1;
    const qsizetype sign = previousSignificant(tokens, start - 1);
    if (sign >= 0 && (tokens[sign].isSymbol(u"-") || tokens[sign].isSymbol(u"+"))) {
        const qsizetype before = previousSignificant(tokens, sign - 1);
        if (before < 0 || startsOperand(tokens[before]))
            start = sign;
    }
    return start;
}

qsizetype operandEnd(const SqlTokens &tokens, qsizetype first)
{
    qsizetype i = first;
    if (i < size(tokens) && (tokens[i].isSymbol(u"-") || tokens[i].isSymbol(u"+")))
        i = nextSignificant(tokens, i + 1);
    if (i >= size(tokens))
        return -1;
    const SqlToken &token = tokens[i];
    if (token.isSymbol(u"("))
        return matchingClose(tokens, i);
    if (token.isWord(u"CASE"))
        return matchingEnd(tokens, i);
    if (isNamePart(token) && !isReserved(token)) {
        const qsizetype last = chainAt(tokens, i).last;
        const qsizetype open = nextSignificant(tokens, last + 1);
        if (open < size(tokens) && tokens[open].isSymbol(u"("))
            return matchingClose(tokens, open);
        return last;
    }
    if (token.type == Type::String || token.type == Type::Number || token.type == Type::Parameter)
        return i;
    return -1;
}

// Comments between operands survive the rewrite; a line comment keeps its line break.
void keepComments(const SqlTokens &tokens, qsizetype from, qsizetype to, SqlTokens &out)
{
    for (qsizetype i = from; i < to; ++i) {
        if (tokens[i].type != Type::Comment)
            continue;
        out.push_back(tokens[i]);
        out.push_back(space(tokens[i].text.startsWith(u"--") ? u"\n"_s : u" "_s));
    }
}

// Pass 5.
void rewriteConcatenation(SqlTokens &tokens)
{
    for (qsizetype i = 0; i < size(tokens); ++i) {
        if (!tokens[i].isSymbol(u"||"))
            continue;
        const qsizetype leftLast = previousSignificant(tokens, i - 1);
        const qsizetype start = operandStart(tokens, leftLast);
        if (start < 0)
            continue;
        std::vector<std::pair<qsizetype, qsizetype>> operands{{start, leftLast}};
        qsizetype op = i;
        bool complete = true;
        for (;;) {
            const qsizetype first = nextSignificant(tokens, op + 1);
            const qsizetype last = operandEnd(tokens, first);
            if (last < 0) {
                complete = false;
                break;
            }
            operands.emplace_back(first, last);
            op = nextSignificant(tokens, last + 1);
            if (op >= size(tokens) || !tokens[op].isSymbol(u"||"))
                break;
        }
        if (!complete)
            continue;
        SqlTokens call{word(u"ORA_CONCAT"_s), symbol(u"("_s)};
        for (size_t n = 0; n < operands.size(); ++n) {
            if (n > 0) {
                call.push_back(symbol(u","_s));
                call.push_back(space());
                keepComments(tokens, operands[n - 1].second + 1, operands[n].first, call);
            }
            call.insert(call.end(),
                        tokens.begin() + operands[n].first,
                        tokens.begin() + operands[n].second + 1);
        }
        call.push_back(symbol(u")"_s));
        replaceRange(tokens, start, operands.back().second, call);
        i = start + 1; // inner || of the operands (inside parentheses) come next
    }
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
    rewriteNames(tokens, *this);
    rewriteConcatenation(tokens);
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

TranslatedStatement SqliteDialect::translateCall(const ProcedureCall &procedure) const
{
    if (!hasRoutine(procedure.name))
        throw DatabaseError(u"PLS-00201: identifier '%1' must be declared"_s.arg(procedure.name));
    SqlTokens call{word(u"SELECT"_s), space(), word(routineEngineName(procedure.name))};
    if (procedure.arguments.empty())
        call.insert(call.end(), {symbol(u"("_s), symbol(u")"_s)});
    call.insert(call.end(), procedure.arguments.begin(), procedure.arguments.end());
    return translateSql(std::move(call));
}

void SqliteDialect::addRoutine(const QString &qualifiedName)
{
    m_routines.insert(qualifiedName.trimmed().toUpper());
}

bool SqliteDialect::hasRoutine(const QString &qualifiedName) const
{
    return m_routines.contains(qualifiedName.trimmed().toUpper());
}

QString SqliteDialect::routineEngineName(const QString &qualifiedName)
{
    return qualifiedName.trimmed().toUpper().replace(u'.', QStringLiteral("__"));
}

} // namespace tavro::db

#include "platform/db/postgresql/PgDialect.h"

#include "platform/core/Errors.h"
#include "platform/db/OracleRewrites.h"
#include "platform/db/SqlTokenizer.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

// OracleDialect splits the text into statements; each plain statement is rewritten on
// tokens, in passes:
//   1. parameters :name / :1 become $N (one N per name, case-insensitive); they are sent
//      untyped, so the server gives each the type its place asks for, as Oracle converts;
//   2. unquoted words are upper-cased; a quoted name has its letters' case swapped (see the
//      header); the literal '' becomes NULL, as Oracle reads it;
//   3. DELETE gets its FROM, SET loses an alias before its columns;
//   4. table definitions: Oracle's types become the server's (NUMBER -> NUMERIC, VARCHAR2
//      -> VARCHAR, DATE -> TIMESTAMP(0), BLOB -> BYTEA, CLOB -> TEXT), and an index written
//      "CREATE INDEX S.I ON T" (the schema on the index) becomes "CREATE INDEX I ON S.T";
//   5. name chains: SEQ.NEXTVAL becomes NEXTVAL('SEQ'), suite routines their server
//      functions, SYSDATE TAVRO_ORA.SYSDATE(), ROWID CTID, NVL COALESCE, DECODE a CASE, and
//      the functions whose Oracle meaning the server's own lack calls of TAVRO_ORA's;
//   6. FROM DUAL goes (the server selects without a table); a subquery in FROM or JOIN
//      without an alias gets one, which the server requires and Oracle does not;
//   7. a / b becomes a * 1.0 / b: Oracle never divides whole numbers as whole numbers;
//   8. a || b becomes NULLIF(CONCAT(a, b), ''): Oracle skips NULL operands;
//   9. an ORDER BY ending a subquery in FROM or JOIN goes when the query around it has
//      its own: the outer order decides, and the server merges such a subquery into the
//      query around it only without one (a list ordered by a title then walks the
//      title's index and joins only the rows it returns, instead of sorting them all).

namespace tavro::db {

namespace {

using Type = SqlToken::Type;
using namespace oraclesql;

const QString kOracleSchema = QStringLiteral("TAVRO_ORA");

// Pass 2.
void foldNames(SqlTokens &tokens)
{
    for (SqlToken &token : tokens) {
        if (token.type == Type::Word)
            token.text = token.text.toUpper();
        else if (token.type == Type::QuotedIdentifier)
            token.text = PgDialect::swapCase(token.text);
        else if (token.type == Type::String && token.text == u"''")
            token = word(u"NULL"_s);
    }
}

bool startsWithWords(const SqlTokens &tokens, std::initializer_list<QStringView> words)
{
    qsizetype i = -1;
    for (QStringView expected : words) {
        i = nextSignificant(tokens, i + 1);
        if (i >= size(tokens) || !tokens[i].isWord(expected))
            return false;
    }
    return true;
}

// Pass 4.
void translateDefinition(SqlTokens &tokens)
{
    const bool table = startsWithWords(tokens, {u"CREATE", u"TABLE"})
                       || startsWithWords(tokens, {u"ALTER", u"TABLE"});
    if (table) {
        static const QHash<QString, QString> types = {{u"NUMBER"_s, u"NUMERIC"_s},
                                                      {u"VARCHAR2"_s, u"VARCHAR"_s},
                                                      {u"NVARCHAR2"_s, u"VARCHAR"_s},
                                                      {u"DATE"_s, u"TIMESTAMP(0)"_s},
                                                      {u"BLOB"_s, u"BYTEA"_s},
                                                      {u"RAW"_s, u"BYTEA"_s},
                                                      {u"CLOB"_s, u"TEXT"_s}};
        for (SqlToken &token : tokens) {
            if (token.type == Type::Word && types.contains(token.text))
                token.text = types.value(token.text);
        }
        return;
    }
    const bool index = startsWithWords(tokens, {u"CREATE", u"INDEX"})
                       || startsWithWords(tokens, {u"CREATE", u"UNIQUE", u"INDEX"});
    if (!index)
        return;
    qsizetype name = nextSignificant(tokens, 0);
    while (name < size(tokens) && !tokens[name].isWord(u"INDEX"))
        name = nextSignificant(tokens, name + 1);
    name = nextSignificant(tokens, name + 1);
    if (startsWithWords(SqlTokens(tokens.begin() + name, tokens.end()), {u"IF", u"NOT", u"EXISTS"}))
        name = nextSignificant(tokens,
                               nextSignificant(tokens, nextSignificant(tokens, name + 1) + 1) + 1);
    if (name >= size(tokens) || !isNamePart(tokens[name]))
        return;
    const NameChain chain = chainAt(tokens, name);
    if (chain.parts.size() != 2)
        return;
    const qsizetype on = nextSignificant(tokens, chain.last + 1);
    const qsizetype target = nextSignificant(tokens, on + 1);
    if (on >= size(tokens) || !tokens[on].isWord(u"ON") || target >= size(tokens)
        || chainAt(tokens, target).parts.size() != 1)
        return;
    const SqlToken schema = tokens[name];
    tokens.insert(tokens.begin() + target, {schema, symbol(u"."_s)});
    tokens.erase(tokens.begin() + name, tokens.begin() + name + 2); // "S" and "."
}

// The arguments of the call whose "(" is at open: token ranges split at top-level commas.
std::vector<SqlTokens> callArguments(const SqlTokens &tokens, qsizetype open, qsizetype close)
{
    std::vector<SqlTokens> arguments(1);
    int depth = 0;
    for (qsizetype i = open + 1; i < close; ++i) {
        const SqlToken &token = tokens[i];
        if (token.isSymbol(u"(") || token.isWord(u"CASE"))
            ++depth;
        else if (token.isSymbol(u")") || token.isWord(u"END"))
            --depth;
        if (depth == 0 && token.isSymbol(u",")) {
            arguments.emplace_back();
            continue;
        }
        arguments.back().push_back(token);
    }
    for (SqlTokens &argument : arguments) {
        while (!argument.empty() && !argument.back().isSignificant())
            argument.pop_back();
        const qsizetype first = nextSignificant(argument, 0);
        argument.erase(argument.begin(), argument.begin() + first);
    }
    return arguments;
}

void appendBracketed(SqlTokens &out, const SqlTokens &inner)
{
    out.push_back(symbol(u"("_s));
    out.insert(out.end(), inner.begin(), inner.end());
    out.push_back(symbol(u")"_s));
}

// DECODE(e, s1, r1, ..., [default]): NULL matches NULL, as in Oracle.
SqlTokens decodeAsCase(const std::vector<SqlTokens> &arguments)
{
    if (arguments.size() < 3)
        throw DatabaseError(u"ORA-00938: not enough arguments for function"_s);
    SqlTokens out{word(u"CASE"_s)};
    size_t n = 1;
    for (; n + 1 < arguments.size(); n += 2) {
        out.insert(out.end(), {space(), word(u"WHEN"_s), space()});
        appendBracketed(out, arguments[0]);
        for (const QString &part : {u"IS"_s, u"NOT"_s, u"DISTINCT"_s, u"FROM"_s})
            out.insert(out.end(), {space(), word(part)});
        out.push_back(space());
        appendBracketed(out, arguments[n]);
        out.insert(out.end(), {space(), word(u"THEN"_s), space()});
        appendBracketed(out, arguments[n + 1]);
    }
    if (n < arguments.size()) {
        out.insert(out.end(), {space(), word(u"ELSE"_s), space()});
        appendBracketed(out, arguments[n]);
    }
    out.insert(out.end(), {space(), word(u"END"_s)});
    return out;
}

// Oracle functions whose server namesakes differ (argument types, NULL and empty text,
// positions from the end) or that the server lacks: TAVRO_ORA holds them.
bool isOracleFunction(const QString &name)
{
    static const QSet<QString> names = {u"TRUNC"_s,
                                        u"TO_DATE"_s,
                                        u"TO_CHAR"_s,
                                        u"TO_NUMBER"_s,
                                        u"SUBSTR"_s,
                                        u"INSTR"_s,
                                        u"LPAD"_s,
                                        u"RPAD"_s,
                                        u"ADD_MONTHS"_s,
                                        u"LAST_DAY"_s};
    return names.contains(name);
}

// Whether first..last is a whole item of a select list, without an alias.
bool isBareSelectItem(const SqlTokens &tokens, qsizetype first, qsizetype last)
{
    const qsizetype before = previousSignificant(tokens, first - 1);
    const qsizetype after = nextSignificant(tokens, last + 1);
    if (before < 0
        || !(tokens[before].isSymbol(u",") || tokens[before].isWord(u"SELECT")
             || tokens[before].isWord(u"DISTINCT") || tokens[before].isWord(u"UNIQUE")
             || tokens[before].isWord(u"ALL")))
        return false;
    if (after < size(tokens) && !tokens[after].isSymbol(u",") && !tokens[after].isSymbol(u")")
        && !tokens[after].isWord(u"FROM"))
        return false;
    // The clause it is in: the nearest clause word before it at its own depth.
    static const QSet<QString> clauses = {u"FROM"_s,
                                          u"WHERE"_s,
                                          u"GROUP"_s,
                                          u"ORDER"_s,
                                          u"BY"_s,
                                          u"HAVING"_s,
                                          u"ON"_s,
                                          u"SET"_s,
                                          u"VALUES"_s,
                                          u"INTO"_s,
                                          u"RETURNING"_s,
                                          u"USING"_s};
    int depth = 0;
    for (qsizetype i = before; i >= 0; --i) {
        const SqlToken &token = tokens[i];
        if (token.isSymbol(u")")) {
            ++depth;
        } else if (token.isSymbol(u"(")) {
            if (depth == 0)
                return false; // an argument of a call, a value of a list
            --depth;
        } else if (depth == 0 && token.type == Type::Word) {
            if (token.isWord(u"SELECT"))
                return true;
            if (clauses.contains(token.text))
                return false;
        }
    }
    return false;
}

// Oracle's ROWID, the row's address, is the server's CTID: both stay as they are while
// the row is neither updated nor moved, which is all the module asks of a row address (it
// reads one and finds its row by it at once). The key would be steadier, but a statement
// does not say which its table has. A bare ROWID item keeps its Oracle name as the
// column's. Returns the last token of the translation.
qsizetype translateRowId(SqlTokens &tokens, const NameChain &chain)
{
    tokens[chain.last].text = u"CTID"_s;
    if (!isBareSelectItem(tokens, chain.first, chain.last))
        return chain.last;
    tokens.insert(tokens.begin() + chain.last + 1, {space(), word(u"ROWID"_s)});
    return chain.last + 2;
}

// Pass 5.
void rewriteNames(SqlTokens &tokens, const PgDialect &dialect)
{
    for (qsizetype i = 0; i < size(tokens); ++i) {
        if (!startsChain(tokens, i))
            continue;
        const NameChain chain = chainAt(tokens, i);
        const qsizetype after = nextSignificant(tokens, chain.last + 1);
        const bool called = after < size(tokens) && tokens[after].isSymbol(u"(");
        const qsizetype count = chain.parts.size();
        const QString single = count == 1 && chain.allWords ? chain.parts[0] : QString();
        if (count >= 2 && count <= 3 && tokens[chain.last].isWord(u"NEXTVAL")) {
            const QString sequence = QStringList(chain.parts.mid(0, count - 1)).join(u'.');
            const SqlTokens call{word(u"NEXTVAL"_s),
                                 symbol(u"("_s),
                                 stringLiteral(sequence),
                                 symbol(u")"_s)};
            replaceRange(tokens, chain.first, chain.last, call);
            i = chain.first + size(call) - 1;
        } else if (count >= 2 && chain.allWords && dialect.hasRoutine(chain.parts.join(u'.'))) {
            SqlTokens call{word(PgDialect::routineEngineName(chain.parts.join(u'.')))};
            if (!called)
                call.insert(call.end(), {symbol(u"("_s), symbol(u")"_s)});
            replaceRange(tokens, chain.first, chain.last, call);
            i = chain.first + size(call) - 1;
        } else if (single == u"SYSDATE" && !called) {
            tokens[i].text = kOracleSchema + u".SYSDATE()"_s;
        } else if (count <= 2 && chain.allWords && tokens[chain.last].isWord(u"ROWID") && !called) {
            i = translateRowId(tokens, chain);
        } else if (single == u"NVL" && called) {
            tokens[i].text = u"COALESCE"_s;
        } else if (single == u"DECODE" && called) {
            const qsizetype close = matchingClose(tokens, after);
            if (close < 0)
                return; // the server reports the missing bracket
            replaceRange(tokens, i, close, decodeAsCase(callArguments(tokens, after, close)));
            // The CASE's own operands, DECODEs among them, are read next.
        } else if (called && isOracleFunction(single)) {
            tokens[i].text = kOracleSchema + u'.' + single;
        } else {
            i = chain.last;
        }
    }
}

// Pass 6.
void dropDual(SqlTokens &tokens)
{
    for (qsizetype i = 0; i < size(tokens); ++i) {
        if (!tokens[i].isWord(u"FROM"))
            continue;
        const qsizetype table = nextSignificant(tokens, i + 1);
        if (table >= size(tokens) || !tokens[table].isWord(u"DUAL"))
            continue;
        const qsizetype next = nextSignificant(tokens, table + 1);
        if (next < size(tokens) && (isNamePart(tokens[next]) && !isReserved(tokens[next])))
            continue; // DUAL with an alias, joined to something: left to the server
        if (next < size(tokens) && tokens[next].isSymbol(u","))
            continue;
        tokens.erase(tokens.begin() + i, tokens.begin() + table + 1);
    }
}

// Words that may follow a subquery in FROM and are no alias of it.
bool followsTable(const SqlToken &token)
{
    static const QSet<QString> words = {u"LEFT"_s,
                                        u"RIGHT"_s,
                                        u"INNER"_s,
                                        u"FULL"_s,
                                        u"CROSS"_s,
                                        u"OUTER"_s,
                                        u"NATURAL"_s,
                                        u"CONNECT"_s,
                                        u"START"_s,
                                        u"FOR"_s,
                                        u"FETCH"_s,
                                        u"OFFSET"_s,
                                        u"LIMIT"_s,
                                        u"WINDOW"_s};
    return isReserved(token) || words.contains(token.text.toUpper());
}

// When the token at i is FROM or JOIN and a subquery follows, where its "(" is; else -1.
qsizetype subqueryAfter(const SqlTokens &tokens, qsizetype i)
{
    if (!tokens[i].isWord(u"FROM") && !tokens[i].isWord(u"JOIN"))
        return -1;
    const qsizetype open = nextSignificant(tokens, i + 1);
    if (open >= size(tokens) || !tokens[open].isSymbol(u"("))
        return -1;
    const qsizetype first = nextSignificant(tokens, open + 1);
    if (first >= size(tokens) || !(tokens[first].isWord(u"SELECT") || tokens[first].isWord(u"WITH")))
        return -1;
    return open;
}

// Pass 6, second half.
void aliasSubqueries(SqlTokens &tokens)
{
    int count = 0;
    for (qsizetype i = 0; i < size(tokens); ++i) {
        const qsizetype open = subqueryAfter(tokens, i);
        const qsizetype close = open < 0 ? -1 : matchingClose(tokens, open);
        if (close < 0)
            continue;
        const qsizetype next = nextSignificant(tokens, close + 1);
        if (next < size(tokens) && isNamePart(tokens[next])
            && (!followsTable(tokens[next]) || tokens[next].isWord(u"AS")))
            continue; // aliased already
        ++count;
        tokens.insert(tokens.begin() + close + 1,
                      {space(), word(u"TAVRO_SUBQUERY_"_s + QString::number(count))});
    }
}

// Where the query whose FROM ends just before `from` has an ORDER BY of its own: at the
// same depth, before that query closes.
bool enclosingQueryOrdered(const SqlTokens &tokens, qsizetype from)
{
    int depth = 0;
    for (qsizetype i = from; i < size(tokens); ++i) {
        if (tokens[i].isSymbol(u"("))
            ++depth;
        else if (tokens[i].isSymbol(u")") && --depth < 0)
            return false;
        else if (depth == 0 && tokens[i].isWord(u"ORDER"))
            return true;
    }
    return false;
}

// The first token of the subquery's own ORDER BY between open and close, or -1; none when
// rows are cut after it (FETCH, OFFSET, LIMIT), where its order picks the rows.
qsizetype subqueryOrder(const SqlTokens &tokens, qsizetype open, qsizetype close)
{
    qsizetype order = -1;
    int depth = 0;
    for (qsizetype i = open + 1; i < close; ++i) {
        if (tokens[i].isSymbol(u"("))
            ++depth;
        else if (tokens[i].isSymbol(u")"))
            --depth;
        else if (depth == 0 && tokens[i].isWord(u"ORDER"))
            order = i;
        else if (depth == 0 && order >= 0
                 && (tokens[i].isWord(u"FETCH") || tokens[i].isWord(u"OFFSET")
                     || tokens[i].isWord(u"LIMIT")))
            return -1;
    }
    return order;
}

// Pass 9.
void dropShadowedSubqueryOrder(SqlTokens &tokens)
{
    // Oracle's ROWNUM numbers the rows in the subquery's order: that order picks rows.
    if (std::any_of(tokens.cbegin(), tokens.cend(), [](const SqlToken &token) {
            return token.isWord(u"ROWNUM");
        }))
        return;
    for (qsizetype i = 0; i < size(tokens); ++i) {
        const qsizetype open = subqueryAfter(tokens, i);
        const qsizetype close = open < 0 ? -1 : matchingClose(tokens, open);
        if (close < 0 || !enclosingQueryOrdered(tokens, close + 1))
            continue;
        const qsizetype order = subqueryOrder(tokens, open, close);
        if (order >= 0)
            tokens.erase(tokens.begin() + order, tokens.begin() + close);
    }
}

} // namespace

TranslatedStatement PgDialect::translateSql(SqlTokens tokens) const
{
    TranslatedStatement statement;
    statement.parameters = numberParameters(tokens, [](int n) { return u'$' + QString::number(n); });
    foldNames(tokens);
    completeDmlTarget(tokens);
    unqualifySetColumns(tokens);
    translateDefinition(tokens);
    rewriteNames(tokens, *this);
    dropDual(tokens);
    aliasSubqueries(tokens);
    decimalDivision(tokens);
    rewriteConcatenation(tokens,
                         {word(u"NULLIF"_s), symbol(u"("_s), word(u"CONCAT"_s), symbol(u"("_s)},
                         {symbol(u")"_s),
                          symbol(u","_s),
                          space(),
                          stringLiteral({}),
                          symbol(u")"_s)});
    dropShadowedSubqueryOrder(tokens);
    statement.sql = joinTokens(tokens).trimmed();
    return statement;
}

// SET ROLE r IDENTIFIED BY p: the suite's SET_ROLE routine checks the password, which goes
// as a bound value: a statement's text is what a server's log keeps. Without the routine
// the server's own login check is the only one.
TranslatedStatement PgDialect::translateSetRole(const SetRole &role) const
{
    TranslatedStatement statement;
    const QString setRole = u"TAVRO.SET_ROLE"_s;
    if (!hasRoutine(setRole)) {
        statement.sql = u"SELECT NULL WHERE FALSE"_s;
        return statement;
    }
    statement.sql = u"SELECT "_s + routineEngineName(setRole) + u"("_s
                    + stringLiteral(role.role).text + u", $1)"_s;
    statement.values = {role.password ? QVariant(*role.password) : QVariant()};
    return statement;
}

QString PgDialect::routineEngineName(const QString &qualifiedName)
{
    QStringList parts = qualifiedName.trimmed().toUpper().split(u'.');
    if (parts.size() == 3)
        parts = {parts[0], parts[1] + u"__"_s + parts[2]};
    return parts.join(u'.');
}

QString PgDialect::swapCase(const QString &name)
{
    QString swapped = name;
    for (QChar &c : swapped) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
        else if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    }
    return swapped;
}

} // namespace tavro::db

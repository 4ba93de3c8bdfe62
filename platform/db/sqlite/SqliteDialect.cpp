#include "platform/db/sqlite/SqliteDialect.h"

#include "platform/core/Errors.h"
#include "platform/db/SqlTokenizer.h"

#include <optional>

using namespace Qt::StringLiterals;

// The translation works on tokens, one statement at a time, in passes:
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

SqlToken word(const QString &text)
{
    return {Type::Word, text};
}

SqlToken symbol(const QString &text)
{
    return {Type::Symbol, text};
}

SqlToken space(const QString &text = u" "_s)
{
    return {Type::Space, text};
}

SqlToken stringLiteral(const QString &value)
{
    QString text = value;
    text.replace(u'\'', QStringLiteral("''"));
    return {Type::String, u'\'' + text + u'\''};
}

qsizetype size(const SqlTokens &tokens)
{
    return qsizetype(tokens.size());
}

// First significant token at or after from; size() when none.
qsizetype nextSignificant(const SqlTokens &tokens, qsizetype from)
{
    qsizetype i = std::max<qsizetype>(from, 0);
    while (i < size(tokens) && !tokens[i].isSignificant())
        ++i;
    return i;
}

// Last significant token at or before from; -1 when none.
qsizetype previousSignificant(const SqlTokens &tokens, qsizetype from)
{
    qsizetype i = std::min(from, size(tokens) - 1);
    while (i >= 0 && !tokens[i].isSignificant())
        --i;
    return i;
}

bool isNamePart(const SqlToken &token)
{
    return token.type == Type::Word || token.type == Type::QuotedIdentifier;
}

// Words that never end an operand nor name a function; after them + and - are signs.
bool isReserved(const SqlToken &token)
{
    static const QSet<QString> reserved = {
        u"SELECT"_s, u"FROM"_s,   u"WHERE"_s,   u"AND"_s,      u"OR"_s,     u"NOT"_s,
        u"ON"_s,     u"WHEN"_s,   u"THEN"_s,    u"ELSE"_s,     u"CASE"_s,   u"SET"_s,
        u"BY"_s,     u"HAVING"_s, u"VALUES"_s,  u"IN"_s,       u"EXISTS"_s, u"AS"_s,
        u"IS"_s,     u"LIKE"_s,   u"BETWEEN"_s, u"UNION"_s,    u"ALL"_s,    u"ANY"_s,
        u"DISTINCT"_s, u"INTO"_s, u"JOIN"_s,    u"ORDER"_s,    u"GROUP"_s,  u"SOME"_s,
        u"PRIOR"_s,  u"ESCAPE"_s, u"MINUS"_s,   u"INTERSECT"_s, u"RETURN"_s,
    };
    return token.type == Type::Word && reserved.contains(token.text.toUpper());
}

// Index of the ")" that closes the "(" at open; -1 when unbalanced.
qsizetype matchingClose(const SqlTokens &tokens, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < size(tokens); ++i) {
        if (tokens[i].isSymbol(u"("))
            ++depth;
        else if (tokens[i].isSymbol(u")") && --depth == 0)
            return i;
    }
    return -1;
}

qsizetype matchingOpen(const SqlTokens &tokens, qsizetype close)
{
    int depth = 0;
    for (qsizetype i = close; i >= 0; --i) {
        if (tokens[i].isSymbol(u")"))
            ++depth;
        else if (tokens[i].isSymbol(u"(") && --depth == 0)
            return i;
    }
    return -1;
}

qsizetype matchingEnd(const SqlTokens &tokens, qsizetype caseWord)
{
    int depth = 0;
    for (qsizetype i = caseWord; i < size(tokens); ++i) {
        if (tokens[i].isWord(u"CASE"))
            ++depth;
        else if (tokens[i].isWord(u"END") && --depth == 0)
            return i;
    }
    return -1;
}

qsizetype matchingCase(const SqlTokens &tokens, qsizetype endWord)
{
    int depth = 0;
    for (qsizetype i = endWord; i >= 0; --i) {
        if (tokens[i].isWord(u"END"))
            ++depth;
        else if (tokens[i].isWord(u"CASE") && --depth == 0)
            return i;
    }
    return -1;
}

// A dotted name such as TAVRO_FIS.SQ_X.NEXTVAL: its first and last tokens and its parts.
struct Chain
{
    qsizetype first = 0;
    qsizetype last = 0;
    QStringList parts;
    bool allWords = true;
};

// The chain that starts at the name token first (the caller checks that no dot precedes).
Chain chainAt(const SqlTokens &tokens, qsizetype first)
{
    Chain chain{first, first, {tokens[first].identifierName()},
                tokens[first].type == Type::Word};
    for (;;) {
        const qsizetype dot = nextSignificant(tokens, chain.last + 1);
        if (dot >= size(tokens) || !tokens[dot].isSymbol(u"."))
            return chain;
        const qsizetype name = nextSignificant(tokens, dot + 1);
        if (name >= size(tokens) || !isNamePart(tokens[name]))
            return chain;
        chain.last = name;
        chain.parts.append(tokens[name].identifierName());
        chain.allWords = chain.allWords && tokens[name].type == Type::Word;
    }
}

qsizetype chainStart(const SqlTokens &tokens, qsizetype last)
{
    for (;;) {
        const qsizetype dot = previousSignificant(tokens, last - 1);
        if (dot < 0 || !tokens[dot].isSymbol(u"."))
            return last;
        const qsizetype name = previousSignificant(tokens, dot - 1);
        if (name < 0 || !isNamePart(tokens[name]))
            return last;
        last = name;
    }
}

bool startsChain(const SqlTokens &tokens, qsizetype i)
{
    if (!isNamePart(tokens[i]))
        return false;
    const qsizetype before = previousSignificant(tokens, i - 1);
    return before < 0 || !tokens[before].isSymbol(u".");
}

void replaceRange(SqlTokens &tokens, qsizetype first, qsizetype last, const SqlTokens &with)
{
    tokens.erase(tokens.begin() + first, tokens.begin() + last + 1);
    tokens.insert(tokens.begin() + first, with.begin(), with.end());
}

// Pass 1.
QStringList numberParameters(SqlTokens &tokens)
{
    QStringList names;
    for (SqlToken &token : tokens) {
        if (token.type != Type::Parameter)
            continue;
        const QString name = token.parameterName();
        qsizetype index = -1;
        for (qsizetype n = 0; n < names.size(); ++n) {
            if (names[n].compare(name, Qt::CaseInsensitive) == 0)
                index = n;
        }
        if (index < 0) {
            names.append(name);
            index = names.size() - 1;
        }
        token.text = u'?' + QString::number(index + 1);
    }
    return names;
}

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
    static const QSet<QString> notAlias = {u"WHERE"_s, u"SET"_s, u"AS"_s, u"RETURNING"_s,
                                           u"INDEXED"_s, u"NOT"_s, u"ORDER"_s, u"LIMIT"_s};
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
            const Chain chain = chainAt(tokens, i);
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
    if (token.type == Type::String || token.type == Type::Number
        || token.type == Type::Parameter)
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
            call.insert(call.end(), tokens.begin() + operands[n].first,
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
        const Chain chain = chainAt(tokens, i);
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

TranslatedStatement translateSql(SqlTokens tokens, const SqliteDialect &dialect)
{
    TranslatedStatement statement;
    statement.parameters = numberParameters(tokens);
    upperCaseWords(tokens);
    completeDmlTarget(tokens);
    unqualifySetColumns(tokens);
    rewriteNames(tokens, dialect);
    rewriteConcatenation(tokens);
    statement.sql = joinTokens(tokens).trimmed();
    return statement;
}

// SET ROLE r IDENTIFIED BY p: the suite may register a SET_ROLE routine (role, password);
// without one the role is granted by nature here and the statement does nothing.
TranslatedStatement translateSetRole(const SqlTokens &tokens, const SqliteDialect &dialect)
{
    QStringList words; // significant tokens after SET ROLE, passwords as written
    for (qsizetype i = nextSignificant(tokens, 0); i < size(tokens);
         i = nextSignificant(tokens, i + 1))
        words.append(tokens[i].type == Type::QuotedIdentifier ? tokens[i].identifierName()
                                                               : tokens[i].text);
    const QString setRole = u"SET_ROLE"_s;
    TranslatedStatement statement;
    if (!dialect.hasRoutine(setRole)) {
        statement.sql = u"SELECT NULL WHERE 0"_s;
        return statement;
    }
    const QString role = words.value(2).toUpper();
    const bool identified = words.size() >= 6 && words[3].toUpper() == u"IDENTIFIED"_s;
    SqlTokens call{word(u"SELECT"_s), space(), word(SqliteDialect::routineEngineName(setRole)),
                   symbol(u"("_s), stringLiteral(role), symbol(u","_s), space()};
    call.push_back(identified ? stringLiteral(words[5]) : word(u"NULL"_s));
    call.push_back(symbol(u")"_s));
    statement.sql = joinTokens(call);
    return statement;
}

// One statement of the text or of a block. Empty when it does nothing (NULL; in a block).
std::optional<TranslatedStatement> translateStatement(const SqlTokens &tokens, bool inBlock,
                                                      const SqliteDialect &dialect)
{
    const qsizetype first = nextSignificant(tokens, 0);
    if (first >= size(tokens))
        return std::nullopt;
    const qsizetype second = nextSignificant(tokens, first + 1);
    const bool alone = second >= size(tokens);
    const SqlToken &verb = tokens[first];

    if (verb.isWord(u"COMMIT") && (alone || tokens[second].isWord(u"WORK")))
        return TranslatedStatement{TranslatedStatement::Kind::Commit, u"COMMIT"_s, {}};
    if (verb.isWord(u"ROLLBACK") && (alone || tokens[second].isWord(u"WORK")))
        return TranslatedStatement{TranslatedStatement::Kind::Rollback, u"ROLLBACK"_s, {}};
    if (verb.isWord(u"SET") && !alone && tokens[second].isWord(u"ROLE"))
        return translateSetRole(tokens, dialect);
    if (!inBlock)
        return translateSql(tokens, dialect);
    if (verb.isWord(u"NULL") && alone)
        return std::nullopt;

    // A procedure call: a name, then at most an argument list.
    static const QSet<QString> statementWords = {
        u"SELECT"_s, u"INSERT"_s, u"UPDATE"_s, u"DELETE"_s, u"MERGE"_s,  u"WITH"_s,
        u"LOCK"_s,   u"SAVEPOINT"_s, u"SET"_s, u"BEGIN"_s,  u"DECLARE"_s};
    if (verb.type != Type::Word || statementWords.contains(verb.text.toUpper()))
        return translateSql(tokens, dialect);
    const Chain chain = chainAt(tokens, first);
    qsizetype end = nextSignificant(tokens, chain.last + 1);
    SqlTokens arguments;
    if (end < size(tokens) && tokens[end].isSymbol(u"(")) {
        const qsizetype close = matchingClose(tokens, end);
        if (close < 0)
            return translateSql(tokens, dialect);
        arguments.assign(tokens.begin() + end, tokens.begin() + close + 1);
        end = nextSignificant(tokens, close + 1);
    }
    if (end < size(tokens))
        return translateSql(tokens, dialect);
    const QString name = chain.parts.join(u'.');
    if (!dialect.hasRoutine(name))
        throw DatabaseError(u"PLS-00201: identifier '%1' must be declared"_s.arg(name));
    SqlTokens call{word(u"SELECT"_s), space(), word(SqliteDialect::routineEngineName(name))};
    if (arguments.empty())
        call.insert(call.end(), {symbol(u"("_s), symbol(u")"_s)});
    call.insert(call.end(), arguments.begin(), arguments.end());
    return translateSql(std::move(call), dialect);
}

} // namespace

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

Translation SqliteDialect::translate(const QString &oracleSql) const
{
    SqlTokens tokens = tokenizeSql(oracleSql);
    const qsizetype first = nextSignificant(tokens, 0);
    if (first >= size(tokens))
        throw DatabaseError(u"ORA-00900: invalid SQL statement"_s);
    const qsizetype closing = previousSignificant(tokens, size(tokens) - 1);
    if (tokens[closing].isSymbol(u";"))
        tokens.erase(tokens.begin() + closing);

    // A plain statement keeps its comments, before and after; a block gives its body.
    Translation translation;
    const bool block = tokens[first].isWord(u"BEGIN");
    qsizetype from = 0;
    qsizetype to = size(tokens) - 1;
    if (block) {
        const qsizetype end = previousSignificant(tokens, to);
        if (end <= first || !tokens[end].isWord(u"END"))
            throw DatabaseError(u"PLS-00103: Encountered the symbol \"end-of-file\" "
                                "when expecting END;"_s);
        from = first + 1;
        to = end - 1;
    }

    // Split at the semicolons outside parentheses.
    SqlTokens piece;
    int depth = 0;
    auto flush = [&] {
        if (auto statement = translateStatement(piece, block, *this))
            translation.statements.push_back(std::move(*statement));
        piece.clear();
    };
    for (qsizetype i = from; i <= to; ++i) {
        const SqlToken &token = tokens[i];
        if (token.isSymbol(u"("))
            ++depth;
        else if (token.isSymbol(u")"))
            --depth;
        if (depth == 0 && token.isSymbol(u";")) {
            if (!block)
                throw DatabaseError(u"ORA-00911: invalid character"_s);
            flush();
            continue;
        }
        piece.push_back(token);
    }
    flush();
    return translation;
}

} // namespace tavro::db

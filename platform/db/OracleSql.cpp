/*
 * Reads Oracle SQL as a vector of tokens, where every position is an index into SqlTokens. Forward
 * scans report "none" as an index at or past size(), and backward scans report it as a negative
 * index, so callers check before indexing. One depth-counting walker matches both brackets and
 * CASE ... END. splitStatements tokenizes a text and cuts it into statements. statementKind
 * classifies each statement, and procedureCall, setRole, setTargets and columnsSetToTheirParameter
 * then pick parts out of those tokens by index.
 */
#include "platform/db/OracleSql.h"

#include "platform/core/Errors.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavro::db::oraclesql {

using Type = SqlToken::Type;

SqlToken word(const QString &text)
{
    return {Type::Word, text};
}

SqlToken symbol(const QString &text)
{
    return {Type::Symbol, text};
}

SqlToken space(const QString &text)
{
    return {Type::Space, text};
}

SqlToken stringLiteral(const QString &value)
{
    QString text = value;
    // Doubling each quote is the SQL escape, so O'Brien becomes 'O''Brien'.
    text.replace(u'\'', QStringLiteral("''"));
    return {Type::String, u'\'' + text + u'\''};
}

qsizetype nextSignificant(const SqlTokens &tokens, qsizetype from)
{
    // A negative start is clamped to 0, so callers may pass i + 1 or 0 unchecked. A start past the
    // end comes back unchanged, which is why callers test with >= size() rather than ==.
    qsizetype i = std::max<qsizetype>(from, 0);
    while (i < size(tokens) && !tokens[i].isSignificant())
        ++i;
    return i;
}

qsizetype previousSignificant(const SqlTokens &tokens, qsizetype from)
{
    // A start past the end is clamped to the last token. A start below -1 comes back as is, so
    // callers test with < 0.
    qsizetype i = std::min(from, size(tokens) - 1);
    while (i >= 0 && !tokens[i].isSignificant())
        --i;
    return i;
}

bool isNamePart(const SqlToken &token)
{
    return token.type == Type::Word || token.type == Type::QuotedIdentifier;
}

bool isReserved(const SqlToken &token)
{
    static const QSet<QString> reserved = {
        u"SELECT"_s,   u"FROM"_s,   u"WHERE"_s,   u"AND"_s,       u"OR"_s,     u"NOT"_s,
        u"ON"_s,       u"WHEN"_s,   u"THEN"_s,    u"ELSE"_s,      u"CASE"_s,   u"SET"_s,
        u"BY"_s,       u"HAVING"_s, u"VALUES"_s,  u"IN"_s,        u"EXISTS"_s, u"AS"_s,
        u"IS"_s,       u"LIKE"_s,   u"BETWEEN"_s, u"UNION"_s,     u"ALL"_s,    u"ANY"_s,
        u"DISTINCT"_s, u"INTO"_s,   u"JOIN"_s,    u"ORDER"_s,     u"GROUP"_s,  u"SOME"_s,
        u"PRIOR"_s,    u"ESCAPE"_s, u"MINUS"_s,   u"INTERSECT"_s, u"RETURN"_s,
    };
    // Only unquoted words count, compared in upper case, so a quoted "SELECT" identifier is never
    // reserved.
    return token.type == Type::Word && reserved.contains(token.text.toUpper());
}

namespace {

// Walks from index by step (+1 or -1) to the token that closes the one at index: deeper
// at each token like it, back up at each counterpart. -1 when unbalanced.
template<typename Same, typename Counterpart>
qsizetype matching(
    const SqlTokens &tokens, qsizetype index, int step, Same same, Counterpart counterpart)
{
    // The token at index is itself "same" and lifts depth to 1, so the walk stops at the first
    // counterpart that brings depth back to 0. For example, in "( a ( b ) )" from index 0, the
    // inner ")" only drops depth to 1, and the last ")" is returned.
    int depth = 0;
    for (qsizetype i = index; i >= 0 && i < size(tokens); i += step) {
        if (same(tokens[i]))
            ++depth;
        else if (counterpart(tokens[i]) && --depth == 0)
            return i;
    }
    return -1;
}

bool isOpen(const SqlToken &token)
{
    return token.isSymbol(u"(");
}

bool isClose(const SqlToken &token)
{
    return token.isSymbol(u")");
}

bool isCase(const SqlToken &token)
{
    return token.isWord(u"CASE");
}

bool isEnd(const SqlToken &token)
{
    return token.isWord(u"END");
}

} // namespace

qsizetype matchingClose(const SqlTokens &tokens, qsizetype open)
{
    return matching(tokens, open, 1, isOpen, isClose);
}

qsizetype matchingOpen(const SqlTokens &tokens, qsizetype close)
{
    return matching(tokens, close, -1, isClose, isOpen);
}

qsizetype matchingEnd(const SqlTokens &tokens, qsizetype caseWord)
{
    // CASE and END nest independently of brackets; only those two words change the depth here.
    return matching(tokens, caseWord, 1, isCase, isEnd);
}

qsizetype matchingCase(const SqlTokens &tokens, qsizetype endWord)
{
    return matching(tokens, endWord, -1, isEnd, isCase);
}

NameChain chainAt(const SqlTokens &tokens, qsizetype first)
{
    // first must be a valid index. allWords starts from whether the first part is an unquoted word
    // and turns false as soon as any part is quoted.
    NameChain chain{first,
                    first,
                    {tokens[first].identifierName()},
                    tokens[first].type == Type::Word};
    for (;;) {
        // Comments and spaces between parts are skipped, so "A . B" is one chain. A dot not
        // followed by a name part ends the chain before the dot: "A.B.*" gives parts A, B.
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
        // Steps back one dot-and-name pair at a time. From NEXTVAL in TAVRO_FIS.SQ_X.NEXTVAL, it
        // returns the index of TAVRO_FIS.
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
    // With nothing significant before i, before is -1 and i starts a chain.
    return before < 0 || !tokens[before].isSymbol(u".");
}

void replaceRange(SqlTokens &tokens, qsizetype first, qsizetype last, const SqlTokens &with)
{
    // last is inclusive. with may be empty, which is a plain deletion. Indices after last shift by
    // size(with) - (last - first + 1).
    tokens.erase(tokens.begin() + first, tokens.begin() + last + 1);
    tokens.insert(tokens.begin() + first, with.begin(), with.end());
}

QStringList numberParameters(SqlTokens &tokens, const std::function<QString(int)> &placeholder)
{
    QStringList names;
    for (SqlToken &token : tokens) {
        if (token.type != Type::Parameter)
            continue;
        const QString name = token.parameterName();
        qsizetype index = -1;
        // Names are matched case-insensitively, so :Nome and :NOME share a number, and numbers
        // follow first appearance. For example, ":A, :B, :a" becomes placeholders 1, 2, 1 with
        // names [A, B]. The list holds no duplicates, so at most one entry matches.
        for (qsizetype n = 0; n < names.size(); ++n) {
            if (names[n].compare(name, Qt::CaseInsensitive) == 0)
                index = n;
        }
        if (index < 0) {
            names.append(name);
            index = names.size() - 1;
        }
        token.text = placeholder(int(index + 1));
    }
    return names;
}

OracleStatements splitStatements(const QString &oracleSql)
{
    SqlTokens tokens = tokenizeSql(oracleSql);
    // An empty or comment-only text throws here, before any index is read.
    const qsizetype first = nextSignificant(tokens, 0);
    if (first >= size(tokens))
        throw DatabaseError(u"ORA-00900: invalid SQL statement"_s);
    // Only one closing semicolon is dropped; for a block, that is the one after END.
    const qsizetype closing = previousSignificant(tokens, size(tokens) - 1);
    if (tokens[closing].isSymbol(u";"))
        tokens.erase(tokens.begin() + closing);

    // A plain statement keeps its comments, before and after; a block gives its body.
    OracleStatements result;
    result.block = tokens[first].isWord(u"BEGIN");
    qsizetype from = 0;
    qsizetype to = size(tokens) - 1;
    if (result.block) {
        const qsizetype end = previousSignificant(tokens, to);
        // end <= first catches a lone "BEGIN", whose last significant token is BEGIN itself.
        if (end <= first || !tokens[end].isWord(u"END"))
            throw DatabaseError(u"PLS-00103: Encountered the symbol \"end-of-file\" "
                                "when expecting END;"_s);
        from = first + 1;
        to = end - 1;
    }

    SqlTokens piece;
    // Only parentheses raise the depth, so semicolons inside brackets stay within their statement.
    int depth = 0;
    for (qsizetype i = from; i <= to; ++i) {
        const SqlToken &token = tokens[i];
        if (token.isSymbol(u"("))
            ++depth;
        else if (token.isSymbol(u")"))
            --depth;
        if (depth == 0 && token.isSymbol(u";")) {
            // A plain statement may not contain a top-level semicolon, because two statements
            // outside a block are refused.
            if (!result.block)
                throw DatabaseError(u"ORA-00911: invalid character"_s);
            result.statements.push_back(std::move(piece));
            piece.clear();
            continue;
        }
        piece.push_back(token);
    }
    // The last piece is pushed even if it holds no significant token. "BEGIN a; b; END;" gives [
    // a], [ b] and a piece of only the space before END, which statementKind reads as Null.
    result.statements.push_back(std::move(piece));
    return result;
}

namespace {

// Where a procedure call's argument list closes; -1 when the statement is no call.
qsizetype callEnd(const SqlTokens &tokens, const NameChain &chain)
{
    // A call is a bare name chain ending the statement, or a chain followed by one bracketed list
    // that ends the statement. "P(1) x" has a token after the list and is therefore no call.
    qsizetype end = nextSignificant(tokens, chain.last + 1);
    if (end < size(tokens) && tokens[end].isSymbol(u"(")) {
        const qsizetype close = matchingClose(tokens, end);
        if (close < 0)
            return -1;
        if (nextSignificant(tokens, close + 1) < size(tokens))
            return -1;
        return close;
    }
    // A token after the name that is not "(", as in "X := 1", makes the statement no call.
    return end < size(tokens) ? -1 : chain.last;
}

} // namespace

StatementKind statementKind(const SqlTokens &tokens, bool inBlock)
{
    const qsizetype first = nextSignificant(tokens, 0);
    if (first >= size(tokens))
        return StatementKind::Null;
    const qsizetype second = nextSignificant(tokens, first + 1);
    const bool alone = second >= size(tokens);
    const SqlToken &verb = tokens[first];

    // COMMIT or ROLLBACK followed by anything but WORK falls through and ends up as Sql.
    if (verb.isWord(u"COMMIT") && (alone || tokens[second].isWord(u"WORK")))
        return StatementKind::Commit;
    if (verb.isWord(u"ROLLBACK") && (alone || tokens[second].isWord(u"WORK")))
        return StatementKind::Rollback;
    if (verb.isWord(u"SET") && !alone && tokens[second].isWord(u"ROLE"))
        return StatementKind::SetRole;
    // Outside a block, only transaction control and SET ROLE are told apart. NULL and procedure
    // calls are recognized only inside a block.
    if (!inBlock)
        return StatementKind::Sql;
    if (verb.isWord(u"NULL") && alone)
        return StatementKind::Null;

    static const QSet<QString> statementWords = {u"SELECT"_s,
                                                 u"INSERT"_s,
                                                 u"UPDATE"_s,
                                                 u"DELETE"_s,
                                                 u"MERGE"_s,
                                                 u"WITH"_s,
                                                 u"LOCK"_s,
                                                 u"SAVEPOINT"_s,
                                                 u"SET"_s,
                                                 u"BEGIN"_s,
                                                 u"DECLARE"_s};
    // A statement opening with a quoted name or a symbol is plain SQL, as is one opening with a
    // listed keyword. SET appears in the list so that any SET other than SET ROLE, already
    // handled, stays Sql.
    if (verb.type != Type::Word || statementWords.contains(verb.text.toUpper()))
        return StatementKind::Sql;
    // "TAVRO_FIS.PKG.RUN(:A)" and a bare "PKG.RUN" are calls; "X := 1" is Sql.
    return callEnd(tokens, chainAt(tokens, first)) < 0 ? StatementKind::Sql
                                                       : StatementKind::ProcedureCall;
}

ProcedureCall procedureCall(const SqlTokens &tokens)
{
    const NameChain chain = chainAt(tokens, nextSignificant(tokens, 0));
    const qsizetype open = nextSignificant(tokens, chain.last + 1);
    // This relies on the statement being a ProcedureCall. Then any token after the name opens a
    // list, and callEnd returns its closing bracket, so arguments run from "(" to ")" inclusive.
    ProcedureCall call{chain.parts.join(u'.'), {}};
    if (open < size(tokens))
        call.arguments.assign(tokens.begin() + open, tokens.begin() + callEnd(tokens, chain) + 1);
    return call;
}

SetRole setRole(const SqlTokens &tokens)
{
    QStringList words; // significant tokens from SET on, passwords as written
    // words holds the significant tokens by position: SET, ROLE, r, IDENTIFIED, BY, p. Quoted
    // identifiers lose their quotes but keep their case.
    for (qsizetype i = nextSignificant(tokens, 0); i < size(tokens);
         i = nextSignificant(tokens, i + 1))
        words.append(tokens[i].type == Type::QuotedIdentifier ? tokens[i].identifierName()
                                                              : tokens[i].text);
    // value(2) gives an empty role when the statement stops after ROLE.
    SetRole role{words.value(2).toUpper(), std::nullopt};
    // Only IDENTIFIED is checked; the sixth token is taken as the password whatever the fifth is.
    if (words.size() >= 6 && words[3].toUpper() == u"IDENTIFIED"_s)
        role.password = words[5];
    return role;
}

std::vector<qsizetype> setTargets(const SqlTokens &tokens)
{
    std::vector<qsizetype> targets;
    const qsizetype verb = nextSignificant(tokens, 0);
    if (verb >= size(tokens) || !tokens[verb].isWord(u"UPDATE"))
        return targets;
    int depth = 0;
    bool inSet = false;
    bool assignmentStart = false;
    for (qsizetype i = verb + 1; i < size(tokens); ++i) {
        const SqlToken &token = tokens[i];
        if (!token.isSignificant())
            continue;
        // assignmentStart is true only for the first significant token after a top-level SET or a
        // comma inside SET. If that token is a name, its chain's first index is recorded and the
        // loop jumps past the whole chain, so "e.col" yields one target. A bracket there, as in
        // "SET (a, b) = ...", records nothing.
        if (assignmentStart && isNamePart(token)) {
            targets.push_back(i);
            i = chainAt(tokens, i).last;
            assignmentStart = false;
            continue;
        }
        assignmentStart = false;
        if (token.isSymbol(u"("))
            ++depth;
        else if (token.isSymbol(u")"))
            --depth;
        else if (depth == 0 && token.isWord(u"SET"))
            inSet = assignmentStart = true;
        else if (depth == 0 && token.isWord(u"WHERE"))
            break;
        else if (depth == 0 && inSet && token.isSymbol(u","))
            assignmentStart = true;
    }
    return targets;
}

QStringList columnsSetToTheirParameter(const QString &updateSql)
{
    const SqlTokens tokens = tokenizeSql(updateSql);
    QStringList columns;
    for (const qsizetype target : setTargets(tokens)) {
        const NameChain chain = chainAt(tokens, target);
        const qsizetype equals = nextSignificant(tokens, chain.last + 1);
        const qsizetype value = nextSignificant(tokens, equals + 1);
        const qsizetype after = nextSignificant(tokens, value + 1);
        // The column is the chain's last part, so "SET e.NOME = :NOME" matches.
        const QString column = tokens[chain.last].identifierName();
        const bool ownParameter = value < size(tokens) && tokens[value].type == Type::Parameter
                                  && tokens[value].parameterName().compare(column,
                                                                           Qt::CaseInsensitive)
                                         == 0;
        // The parameter must be the whole right-hand side, followed by a comma, WHERE or the end.
        // "NOME = :NOME || 'x'" is therefore left out.
        const bool ends = after >= size(tokens) || tokens[after].isSymbol(u",")
                          || tokens[after].isWord(u"WHERE");
        if (equals < size(tokens) && tokens[equals].isSymbol(u"=") && ownParameter && ends)
            columns << column;
    }
    return columns;
}

} // namespace tavro::db::oraclesql

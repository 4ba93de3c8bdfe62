/*
 * Rewrites a statement's token list in place for engines that differ from Oracle: DELETE gains
 * FROM, a DML target's alias gains AS, qualified SET columns lose their qualifier, division is
 * made decimal and || chains become a call. The || rewrite finds each operand's extent with
 * operandStart and operandEnd. Both rely on the OracleSql helpers for matching parentheses, CASE
 * ... END and dotted name chains.
 */
#include "platform/db/OracleRewrites.h"

#include "platform/db/OracleSql.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace tavro::db::oraclesql {

namespace {

using Type = SqlToken::Type;

// The operands of ||: -1 when the text is not an operand (the engine reports it).
bool startsOperand(const SqlToken &before)
{
    // True for a symbol other than ) or for a reserved word, neither of which can end an operand,
    // so a sign after it is unary.
    return (before.type == Type::Symbol && !before.isSymbol(u")")) || isReserved(before);
}

qsizetype operandStart(const SqlTokens &tokens, qsizetype last)
{
    if (last < 0)
        return -1;
    const SqlToken &token = tokens[last];
    qsizetype start = -1;
    // A closing parenthesis may end a function call: the operand then reaches back over the whole
    // dotted name, so pkg.f(x) is taken from pkg.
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
    // A leading sign joins the operand only when unary: in = -a || b it does, while in c - a || b
    // the - is a subtraction and the operand is a.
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
    // Mirrors operandStart forwards: after a skipped sign, a parenthesised group, CASE ... END, a
    // name or call, or a single literal ends the operand; anything else gives -1.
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
        // A line comment followed by anything but a line break would swallow the rest of the line.
        out.push_back(space(tokens[i].text.startsWith(u"--") ? u"\n"_s : u" "_s));
    }
}

} // namespace

void completeDmlTarget(SqlTokens &tokens)
{
    const qsizetype verb = nextSignificant(tokens, 0);
    if (verb >= size(tokens))
        return;
    qsizetype table = nextSignificant(tokens, verb + 1);
    if (tokens[verb].isWord(u"DELETE")) {
        if (table >= size(tokens))
            return;
        // DELETE emp e WHERE ... becomes DELETE FROM emp AS e WHERE ...: a blank and FROM go in
        // after the verb, and table is set to the FROM, so the next search lands on the table
        // name.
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

void unqualifySetColumns(SqlTokens &tokens)
{
    const std::vector<qsizetype> targets = setTargets(tokens);
    // Targets are handled from last to first so that erasing tokens never shifts a target not yet
    // handled.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        const NameChain chain = chainAt(tokens, *it);
        const qsizetype next = nextSignificant(tokens, chain.last + 1);
        // Only a two-part name followed by = loses its qualifier: SET e.sal = 1 becomes SET sal =
        // 1, as the erase stops at the chain's last token.
        if (chain.parts.size() == 2 && next < size(tokens) && tokens[next].isSymbol(u"="))
            tokens.erase(tokens.begin() + *it, tokens.begin() + chain.last);
    }
}

void decimalDivision(SqlTokens &tokens)
{
    for (qsizetype i = 0; i < size(tokens); ++i) {
        if (!tokens[i].isSymbol(u"/"))
            continue;
        // a / b becomes a * 1.0 / b, so the left side is a decimal before dividing and 7 / 2 gives
        // 3.5 rather than an integer 3. Moving i past the four new tokens keeps the loop from
        // finding the same / again.
        tokens.insert(tokens.begin() + i,
                      {symbol(u"*"_s), space(), SqlToken{Type::Number, u"1.0"_s}, space()});
        i += 4;
    }
}

void rewriteConcatenation(SqlTokens &tokens, const SqlTokens &open, const SqlTokens &close)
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
        // A chain with an operand that cannot be delimited is left as written.
        if (!complete)
            continue;
        SqlTokens call = open;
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
        call.insert(call.end(), close.begin(), close.end());
        // a || b || c becomes open a, b, c close, replacing the tokens from the first operand's
        // start to the last operand's end.
        replaceRange(tokens, start, operands.back().second, call);
        i = start + 1; // inner || of the operands (inside parentheses) come next
    }
}

} // namespace tavro::db::oraclesql

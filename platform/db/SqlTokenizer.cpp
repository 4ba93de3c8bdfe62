/*
 * Splits Oracle SQL into tokens in one forward scan. The Tokenizer holds the text and a position,
 * and next() looks at the character there to choose one kind of token. It then takes the exact
 * source text up to that token's end and moves past it. Because every character lands in some
 * token, joinTokens gives the input back unchanged. An unterminated string, quoted name or block
 * comment throws DatabaseError with an Oracle-style message.
 */
#include "platform/db/SqlTokenizer.h"

#include "platform/core/Errors.h"

namespace tavro::db {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Oracle allows $ and # inside unquoted names (V$SESSION, SYS#).
bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Two-character operators, longest match first.
constexpr const char16_t *kPairs[]
    = {u"||", u"<=", u">=", u"<>", u"!=", u"^=", u":=", u"::", u"=>", u"**", u".."};

class Tokenizer
{
public:
    explicit Tokenizer(const QString &sql)
        : m_sql(sql)
    {}

    SqlTokens run()
    {
        while (m_pos < m_sql.size())
            m_tokens.push_back(next());
        return std::move(m_tokens);
    }

private:
    // Reading past the end gives a null QChar, so lookaheads such as at(m_pos + 1) need no bounds
    // check and simply fail to match.
    QChar at(qsizetype pos) const { return pos < m_sql.size() ? m_sql.at(pos) : QChar(); }

    // Every token ends here: its text is the slice from m_pos to end, and m_pos moves to end. Each
    // branch of next() passes an end beyond m_pos, so the scan in run() always advances.
    SqlToken take(SqlToken::Type type, qsizetype end)
    {
        SqlToken token{type, m_sql.mid(m_pos, end - m_pos)};
        m_pos = end;
        return token;
    }

    SqlToken next()
    {
        const QChar c = at(m_pos);
        if (c.isSpace()) {
            qsizetype end = m_pos;
            while (end < m_sql.size() && m_sql.at(end).isSpace())
                ++end;
            return take(SqlToken::Type::Space, end);
        }
        // A line comment stops before the newline, which then starts a Space token; with no
        // newline it runs to the end of the text.
        if (c == u'-' && at(m_pos + 1) == u'-') {
            qsizetype end = m_pos;
            while (end < m_sql.size() && m_sql.at(end) != u'\n')
                ++end;
            return take(SqlToken::Type::Comment, end);
        }
        if (c == u'/' && at(m_pos + 1) == u'*') {
            const qsizetype close = m_sql.indexOf(u"*/", m_pos + 2);
            if (close < 0)
                throw DatabaseError(QStringLiteral("ORA-01742: comment not properly terminated"));
            return take(SqlToken::Type::Comment, close + 2);
        }
        if (c == u'\'')
            return quoted(u'\'',
                          SqlToken::Type::String,
                          QStringLiteral("ORA-01756: quoted string not properly terminated"));
        if (c == u'"')
            return quoted(u'"',
                          SqlToken::Type::QuotedIdentifier,
                          QStringLiteral("ORA-01740: missing double quote in identifier"));
        if (isNameStart(c)) {
            qsizetype end = m_pos + 1;
            while (end < m_sql.size() && isNamePart(m_sql.at(end)))
                ++end;
            return take(SqlToken::Type::Word, end);
        }
        // ".5" is a number, but a lone '.' or ".." falls through to the symbols below.
        if (isDigit(c) || (c == u'.' && isDigit(at(m_pos + 1))))
            return number();
        // A colon followed by any name part, digits included, starts a parameter such as :1 or
        // :Empresa; ":=" and "::" fail this test and reach the pairs.
        if (c == u':' && (isNamePart(at(m_pos + 1)))) {
            qsizetype end = m_pos + 1;
            while (end < m_sql.size() && isNamePart(m_sql.at(end)))
                ++end;
            return take(SqlToken::Type::Parameter, end);
        }
        for (const char16_t *pair : kPairs) {
            if (QStringView(m_sql).mid(m_pos, 2) == QStringView(pair))
                return take(SqlToken::Type::Symbol, m_pos + 2);
        }
        // Any other character, including one outside ASCII, becomes a one-character Symbol.
        return take(SqlToken::Type::Symbol, m_pos + 1);
    }

    // A quoted piece; the quote written twice stands for itself.
    SqlToken quoted(QChar quote, SqlToken::Type type, const QString &unterminated)
    {
        // For 'it''s' the scan finds the quote after "it", sees a second quote right after it,
        // skips both and goes on to the closing quote, so all seven characters form one token.
        qsizetype end = m_pos + 1;
        for (;;) {
            end = m_sql.indexOf(quote, end);
            if (end < 0)
                throw DatabaseError(unterminated);
            if (at(end + 1) != quote)
                return take(type, end + 1);
            end += 2;
        }
    }

    SqlToken number()
    {
        qsizetype end = m_pos;
        while (isDigit(at(end)))
            ++end;
        // "1..2" is not a number followed by a fraction.
        if (at(end) == u'.' && at(end + 1) != u'.') {
            ++end;
            while (isDigit(at(end)))
                ++end;
        }
        // The exponent is taken only when a digit follows the e and its optional sign, so in "1e"
        // the token is "1" and the e starts a Word.
        if ((at(end) == u'e' || at(end) == u'E')) {
            qsizetype exponent = end + 1;
            if (at(exponent) == u'+' || at(exponent) == u'-')
                ++exponent;
            if (isDigit(at(exponent))) {
                end = exponent;
                while (isDigit(at(end)))
                    ++end;
            }
        }
        return take(SqlToken::Type::Number, end);
    }

    // A reference: the text given to the constructor must outlive the Tokenizer, as it does inside
    // tokenizeSql.
    const QString &m_sql;
    qsizetype m_pos = 0;
    SqlTokens m_tokens;
};

} // namespace

QString SqlToken::identifierName() const
{
    // Strips the outer quotes and turns each doubled quote into one, so "a""b" gives a"b; any
    // other token is upper-cased, as Oracle folds unquoted names.
    if (type == Type::QuotedIdentifier)
        return text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return text.toUpper();
}

SqlTokens tokenizeSql(const QString &sql)
{
    return Tokenizer(sql).run();
}

QString joinTokens(const SqlTokens &tokens)
{
    QString result;
    for (const SqlToken &token : tokens)
        result += token.text;
    return result;
}

} // namespace tavro::db

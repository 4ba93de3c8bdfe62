/*
 * Compiles a LIKE pattern into a list of items (any run, one character, or a run of literal bytes)
 * and matches UTF-8 text against it byte by byte. The constructor steps through the pattern one
 * UTF-8 character at a time, decoding only to compare with the escape code point and keeping
 * multibyte characters whole. matches walks items and text together, going back to the last % when
 * an item fails. oracleLike converts both strings and compiles afresh on each call.
 */
#include "platform/db/OracleLike.h"

#include "platform/core/Errors.h"

using namespace Qt::StringLiterals;

namespace tavro::db {

namespace {

// Bytes of the UTF-8 character starting at index (a stray byte counts as one).
std::size_t characterBytes(std::string_view text, std::size_t index)
{
    const auto lead = static_cast<unsigned char>(text[index]);
    // The lead byte gives the length: from 0xC0 up 2, from 0xE0 up 3, from 0xF0 up 4, anything
    // lower, continuation bytes included, 1. The length is clipped so a character cut off at the
    // end never reaches past the text.
    const std::size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(bytes, text.size() - index);
}

char32_t codePoint(std::string_view character)
{
    const auto byte = [&](std::size_t i) {
        return char32_t(static_cast<unsigned char>(character[i]));
    };
    switch (character.size()) {
    case 2:
        return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3:
        return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6
               | (byte(3) & 0x3F);
    default:
        return byte(0);
    }
}

} // namespace

LikePattern::LikePattern(std::string_view pattern, std::optional<char32_t> escape)
    : m_escape(escape)
{
    const auto addLiteral = [this](std::string_view character) {
        if (m_items.empty() || m_items.back().kind != Item::Kind::Literal)
            m_items.push_back({Item::Kind::Literal, {}});
        m_items.back().literal.append(character);
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const std::string_view character = pattern.substr(i, characterBytes(pattern, i));
        i += character.size();
        // An escaped %, _ or escape character becomes literal bytes, so '50!%' with escape '!'
        // matches only the text 50%.
        if (escape && codePoint(character) == *escape) {
            const std::string_view next = i < pattern.size()
                                              ? pattern.substr(i, characterBytes(pattern, i))
                                              : std::string_view();
            if (next != "%" && next != "_" && (next.empty() || codePoint(next) != *escape))
                throw DatabaseError(u"ORA-01424: missing or illegal character following "
                                    "the escape character"_s);
            addLiteral(next);
            i += next.size();
        } else if (character == "%") {
            // A run of % is one.
            if (m_items.empty() || m_items.back().kind != Item::Kind::Any)
                m_items.push_back({Item::Kind::Any, {}});
        } else if (character == "_") {
            // Unlike %, each _ is an item of its own, since each must take a character.
            m_items.push_back({Item::Kind::One, {}});
        } else {
            addLiteral(character);
        }
    }
}

// Backtracks to the last % only, which is enough for patterns made of %, _ and literals.
bool LikePattern::matches(std::string_view text) const
{
    constexpr std::size_t none = std::size_t(-1);
    std::size_t p = 0, t = 0;
    std::size_t star = none, starText = 0;
    for (;;) {
        bool advanced = false;
        if (p < m_items.size()) {
            const Item &item = m_items[p];
            switch (item.kind) {
            case Item::Kind::Any:
                // A trailing % accepts whatever text is left.
                if (p + 1 == m_items.size())
                    return true;
                // Remembers the latest % and the text position it started at, for going back.
                star = p++;
                starText = t;
                continue;
            case Item::Kind::One:
                if (t < text.size()) {
                    t += characterBytes(text, t);
                    advanced = true;
                }
                break;
            case Item::Kind::Literal:
                if (text.substr(t).starts_with(item.literal)) {
                    t += item.literal.size();
                    advanced = true;
                }
                break;
            }
            if (advanced) {
                ++p;
                continue;
            }
        } else if (t == text.size()) {
            return true;
        }
        // No match from here: the last % takes one more character.
        if (star == none || starText >= text.size())
            return false;
        const Item &afterStar = m_items[star + 1];
        if (afterStar.kind == Item::Kind::Literal) {
            // A literal after the % can only match where its bytes occur, so the % jumps to the
            // next occurrence: %ab% on xaby fails ab at 0, finds it at 1, then ends on the
            // trailing %.
            starText = text.find(afterStar.literal, starText + 1);
            if (starText == std::string_view::npos)
                return false;
        } else {
            starText += characterBytes(text, starText);
        }
        t = starText;
        p = star + 1;
    }
}

bool oracleLike(const QString &text, const QString &pattern, std::optional<QChar> escape)
{
    const QByteArray patternBytes = pattern.toUtf8();
    const QByteArray textBytes = text.toUtf8();
    const LikePattern compiled(std::string_view(patternBytes.constData(),
                                                std::size_t(patternBytes.size())),
                               escape ? std::optional<char32_t>(escape->unicode()) : std::nullopt);
    return compiled.matches(std::string_view(textBytes.constData(), std::size_t(textBytes.size())));
}

} // namespace tavro::db

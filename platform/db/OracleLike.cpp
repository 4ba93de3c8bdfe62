#include "platform/db/OracleLike.h"

#include "platform/core/Errors.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace tavro::db {

namespace {

// The same matcher over QString's characters and over ASCII bytes.
template<typename Char>
struct PatternItem
{
    enum class Kind { Any, One, Literal } kind;
    Char c;
};

template<typename Char, typename Text>
std::vector<PatternItem<Char>> compilePattern(const Text &pattern, std::optional<Char> escape)
{
    using Item = PatternItem<Char>;
    std::vector<Item> items;
    for (qsizetype i = 0; i < qsizetype(pattern.size()); ++i) {
        const Char c = pattern[i];
        if (escape && c == *escape) {
            if (i + 1 >= qsizetype(pattern.size())
                || (pattern[i + 1] != Char(u'%') && pattern[i + 1] != Char(u'_')
                    && pattern[i + 1] != *escape))
                throw DatabaseError(u"ORA-01424: missing or illegal character following "
                                    "the escape character"_s);
            items.push_back({Item::Kind::Literal, pattern[++i]});
        } else if (c == Char(u'%')) {
            items.push_back({Item::Kind::Any, c});
        } else if (c == Char(u'_')) {
            items.push_back({Item::Kind::One, c});
        } else {
            items.push_back({Item::Kind::Literal, c});
        }
    }
    return items;
}

// Case-sensitive, as in Oracle. Backtracks to the last % only, which is enough for
// patterns made of %, _ and literals.
template<typename Char, typename Text>
bool likeMatch(const Text &text, const std::vector<PatternItem<Char>> &pattern)
{
    using Item = PatternItem<Char>;
    size_t p = 0, star = size_t(-1);
    qsizetype t = 0, starText = 0;
    auto matchesOne = [&](const Item &item, Char c) {
        return item.kind == Item::Kind::One || (item.kind == Item::Kind::Literal && item.c == c);
    };
    while (t < qsizetype(text.size())) {
        if (p < pattern.size() && matchesOne(pattern[p], text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p].kind == Item::Kind::Any) {
            star = p++;
            starText = t;
        } else if (star != size_t(-1)) {
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == Item::Kind::Any)
        ++p;
    return p == pattern.size();
}

} // namespace

bool oracleLike(const QString &text, const QString &pattern, std::optional<QChar> escape)
{
    return likeMatch<QChar>(text, compilePattern<QChar>(pattern, escape));
}

bool oracleLikeAscii(std::string_view text, std::string_view pattern, std::optional<char> escape)
{
    return likeMatch<char>(text, compilePattern<char>(pattern, escape));
}

} // namespace tavro::db

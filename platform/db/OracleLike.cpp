#include "platform/db/OracleLike.h"

#include "platform/core/Errors.h"

#include <vector>

using namespace Qt::StringLiterals;

namespace tavro::db {

namespace {

struct PatternItem
{
    enum class Kind { Any, One, Literal } kind;
    QChar c;
};

std::vector<PatternItem> compilePattern(const QString &pattern, std::optional<QChar> escape)
{
    std::vector<PatternItem> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (escape && c == *escape) {
            if (i + 1 >= pattern.size()
                || (pattern.at(i + 1) != u'%' && pattern.at(i + 1) != u'_'
                    && pattern.at(i + 1) != *escape))
                throw DatabaseError(u"ORA-01424: missing or illegal character following "
                                    "the escape character"_s);
            items.push_back({PatternItem::Kind::Literal, pattern.at(++i)});
        } else if (c == u'%') {
            items.push_back({PatternItem::Kind::Any, c});
        } else if (c == u'_') {
            items.push_back({PatternItem::Kind::One, c});
        } else {
            items.push_back({PatternItem::Kind::Literal, c});
        }
    }
    return items;
}

// Case-sensitive, as in Oracle. Backtracks to the last % only, which is enough for
// patterns made of %, _ and literals.
bool likeMatch(const QString &text, const std::vector<PatternItem> &pattern)
{
    size_t p = 0, star = size_t(-1);
    qsizetype t = 0, starText = 0;
    auto matchesOne = [&](const PatternItem &item, QChar c) {
        return item.kind == PatternItem::Kind::One
               || (item.kind == PatternItem::Kind::Literal && item.c == c);
    };
    while (t < text.size()) {
        if (p < pattern.size() && matchesOne(pattern[p], text.at(t))) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p].kind == PatternItem::Kind::Any) {
            star = p++;
            starText = t;
        } else if (star != size_t(-1)) {
            p = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == PatternItem::Kind::Any)
        ++p;
    return p == pattern.size();
}

} // namespace

bool oracleLike(const QString &text, const QString &pattern, std::optional<QChar> escape)
{
    return likeMatch(text, compilePattern(pattern, escape));
}

} // namespace tavro::db

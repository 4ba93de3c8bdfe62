#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::db {

// Oracle's "text LIKE pattern [ESCAPE escape]", compiled once for the texts it is matched
// against: case-sensitive, % for any run, _ for one character. Works on the UTF-8 bytes of
// pattern and text (a run of literal characters matches the same bytes; _ takes one
// character's bytes), so no text becomes a QString. The constructor throws
// tavro::DatabaseError (ORA-01424) when the escape character is not followed by %, _ or
// itself.
class LikePattern
{
public:
    LikePattern(std::string_view utf8Pattern, std::optional<char32_t> escape);

    bool matches(std::string_view utf8Text) const;
    std::optional<char32_t> escape() const { return m_escape; }

private:
    struct Item
    {
        enum class Kind { Any, One, Literal } kind;
        std::string literal;
    };
    std::vector<Item> m_items;
    std::optional<char32_t> m_escape;
};

// One match, pattern compiled for it.
bool oracleLike(const QString &text, const QString &pattern, std::optional<QChar> escape = {});

} // namespace tavro::db

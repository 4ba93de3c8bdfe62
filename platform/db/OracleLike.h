#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace tavro::db {

// Oracle's "text LIKE pattern [ESCAPE escape]": case-sensitive, % for any run, _ for one
// character. Throws tavro::DatabaseError (ORA-01424) when the escape character is not
// followed by %, _ or itself.
bool oracleLike(const QString &text, const QString &pattern, std::optional<QChar> escape = {});
// The same on texts and patterns of ASCII characters only, without making them QStrings.
bool oracleLikeAscii(std::string_view text,
                     std::string_view pattern,
                     std::optional<char> escape = {});

} // namespace tavro::db

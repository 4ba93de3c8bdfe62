#pragma once

#include <QString>

#include <optional>

namespace tavro::db {

// Oracle's "text LIKE pattern [ESCAPE escape]": case-sensitive, % for any run, _ for one
// character. Throws tavro::DatabaseError (ORA-01424) when the escape character is not
// followed by %, _ or itself.
bool oracleLike(const QString &text, const QString &pattern, std::optional<QChar> escape = {});

} // namespace tavro::db

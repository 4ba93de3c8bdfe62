#pragma once

#include <QString>

namespace tavro::suite::detail {

// The text of one of the suite's SQL scripts (schema.sql, base.sql, demo.sql). Throws
// tavro::Error when it is missing.
QString script(const QString &name);

} // namespace tavro::suite::detail

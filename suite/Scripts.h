#pragma once

#include <QString>

namespace tavro::suite::detail {

// The text of one of the suite's SQL scripts (schema.sql, base.sql, demo.sql). Throws
// tavro::Error when it is missing.
QString script(const QString &name);

} // namespace tavro::suite::detail

namespace tavro::db {
class SqliteConnection;
} // namespace tavro::db

namespace tavro::suite::detail {

// The indexes and planner statistics the module's statements are written for (plans.sql).
// createSchema adds them; running it again on an older database brings it up to date.
void addPlanSupport(db::SqliteConnection &connection);

} // namespace tavro::suite::detail

#pragma once

namespace tavro::db {
class SqliteConnection;
}

namespace tavro::suite::detail {

// SQLite keeps any value in any column; Oracle refuses a text longer than its VARCHAR2,
// a number beyond its NUMBER precision and a text that is no number. For every table of
// the suite's schemas this adds insert and update triggers that refuse the same values
// with Oracle's error texts (ORA-12899, ORA-01438, ORA-01722), read from the declared
// column types.
void addColumnLimits(db::SqliteConnection &connection);

} // namespace tavro::suite::detail

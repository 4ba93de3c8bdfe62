#pragma once

class QString;

namespace tavro::db {
class SqliteConnection;
} // namespace tavro::db

namespace tavro::bench {

// The suite's tables on the server, made from the suite's own schema script through the
// server's dialect, with their indexes, and every row of an embedded suite database copied
// in (COPY, so ten thousand companies load in seconds). uri names an empty database.
void copySuiteToServer(db::SqliteConnection &from, const QString &uri);

} // namespace tavro::bench

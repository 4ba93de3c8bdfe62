#pragma once

#include <QString>

#include <functional>

namespace tavro::db {
class PgConnection;
class SqliteConnection;
} // namespace tavro::db

namespace tavro::suite::detail {

// What copyTables did to one table.
struct TableCopy
{
    QString table;      // schema-qualified name on the server
    qlonglong rows = 0; // rows the server took
    qint64 milliseconds = 0;
};

// Copies the rows of every table of the embedded image (its sequence rows and the
// hand-over rows aside) into the same tables on the server, by COPY, inside the caller's
// transaction. A row whose key the server already holds
// is left as it is there when skipExisting, else it fails. progress hears of each table.
void copyTables(db::SqliteConnection &image,
                db::PgConnection &server,
                bool skipExisting,
                const std::function<void(const TableCopy &)> &progress = {});

} // namespace tavro::suite::detail

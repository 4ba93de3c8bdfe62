#pragma once

#include "suite/LargeDemo.h"

#include <QString>

#include <memory>

namespace tavro::db {
class PgConnection;
}

namespace tavro::suite {

// The suite's database on a PostgreSQL server, for several users on one database: the six
// schemas with their foreign keys (those across schemas included) and sequences, the
// packages as server routines whose variables belong to the session, made from the same
// scripts as the embedded database.

// Whether location names a server database ("postgresql://...") rather than a folder.
bool isServerLocation(const QString &location);

// location as it may be shown or stored: a server URI without any password in it.
QString shownLocation(const QString &location);

// A session on the suite's database on the server uri names: the suite's schemas searched
// in their order, its routines known to the dialect, and values bound to statements (the
// role's password among them) kept out of a server log that records statements, where the
// login may say so. On first use (a database without the suite) it makes the schemas,
// routines, sequences, foreign keys and the demonstration data, in one transaction that
// sessions starting together take in turn; a database that holds the suite is never
// changed, and one that holds other tables is refused with tavro::Error, nothing made.
// The password is the installation's (TAVRO_DB_PASSWORD or database/password), else
// libpq's (PGPASSWORD, the password file);
// no message carries it or the URI. Throws DatabaseError when the server cannot be reached.
// made, when given, tells whether this call made the suite.
std::unique_ptr<db::PgConnection> openServerDatabase(const QString &uri, bool *made = nullptr);

// Whether the server's database holds the suite (connects; changes nothing).
bool isServerSuiteCreated(const QString &uri);

// Brings the demonstration data on the server up to sizes, as addLargeDemoData does on the
// embedded engine: the same rows, made on an embedded image and copied; rows whose keys
// are already there stay as they are. One transaction.
void addServerLargeDemoData(db::PgConnection &connection,
                            const LargeDemoSizes &sizes,
                            const LargeDemoProgress &progress);

} // namespace tavro::suite

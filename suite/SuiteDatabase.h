#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace tavro::db {
class SqliteConnection;
}

namespace tavro::suite {

// The suite's database as our embedded default: the schemas, tables and sequences the
// module reads and writes, the suite's packages as SQL functions with per-session state,
// and a demonstration data set.

// The suite's schemas, in the order names are searched: TAVRO TAVRO_FIS TAVRO_FIN
// TAVRO_MAT TAVRO_GER TAVRO_PDV. Each is a file of its own, attached under its name.
QStringList schemas();

// The suite's database in folder (its files created when missing), or a private one in
// memory, with every schema attached. Throws DatabaseError.
std::unique_ptr<db::SqliteConnection> openDatabase(const QString &folder);
std::unique_ptr<db::SqliteConnection> openInMemory();

// Makes the suite's database the engine a db::Database opens on by itself: the folder or
// server URI is its SERVER NAME parameter, else defaultDemoLocation().
void registerEngine();

// Makes every SQLite connection opened afterwards a suite session: reference checks
// (foreign keys) on, and the package routines registered with their own state
// (current company, session user, pending accounting inconsistencies); and registers the
// engine (registerEngine). Idempotent.
void install();

// Creates every table, index, sequence and error wording in an empty database, in one
// transaction. Throws DatabaseError (for instance when the tables already exist).
void createSchema(db::SqliteConnection &connection);

// Adds the demonstration data to a database that createSchema has just made.
void loadDemoData(db::SqliteConnection &connection);

// Adds count companies after the highest code, each with every reference the company
// list joins filled with an existing row (for measures over many companies). Each is a
// branch of a company with a chart and draws its accounts from it, so that it saves
// unchanged on the record form. Needs the demonstration data.
void addSyntheticCompanies(db::SqliteConnection &connection, int count);

// Points the account references of the companies from code first on at accounts of the one
// chart each may use (its own, or else its head office's) that every save rule accepts:
// active, visible to finance, of the last level; a Fundersul account with a cost centre
// beside its cost object.
void drawAccountReferences(db::SqliteConnection &connection, qlonglong first);

// How large addLargeDemoData makes the reference tables: the sizes of a real installation.
struct LargeDemoSizes
{
    int postalCodes = 1000000;
    int accounts = 200000;
    int companies = 10000;
};

// Brings the demonstration data up to sizes: postal codes spread over the cities, charts
// of accounts (levels, parents, inactive accounts) for companies that have none, and
// synthetic companies with every reference filled. Rows are made from their number
// alone, so two databases get the same rows; a table already at its size is left as it
// is, so a second call adds nothing. One transaction. Needs the demonstration data.
void addLargeDemoData(db::SqliteConnection &connection, const LargeDemoSizes &sizes = {});

// Whether folder holds a complete suite database (one that createSchema finished); for a
// server URI, whether its database holds the suite.
bool isCreated(const QString &folder);

// Creates the demonstration database in folder (schema and data), building it beside the
// folder and moving it in only when complete. Never overwrites: does nothing when folder
// already holds a suite database, and throws tavro::Error, touching nothing, when it
// holds other database files. Calls install() first, so the data is loaded with the
// reference checks on. A server URI (postgresql://...) gets the suite on its database
// as openServerDatabase (ServerSuite.h) makes it. True when this call made it; false when
// it was there already, or another session made it meanwhile.
bool createDemoDatabase(const QString &folder);

// Where the demonstration database lives: $TAVRO_DATABASE when set, otherwise
// $XDG_DATA_HOME/tavro/demo (by default ~/.local/share/tavro/demo).
QString defaultDemoLocation();

} // namespace tavro::suite

#pragma once

#include <QString>
#include <QStringList>

namespace tavro::db {
class PgDialect;
class SqliteConnection;
} // namespace tavro::db

namespace tavro::suite::detail {

// The statements of one of the suite's scripts (schema.sql, session.sql, plans.sql) as the
// server runs them, translated from the text the embedded engine runs: Oracle's types and
// names through the server's dialect, a table without a schema into TAVRO, the embedded
// engine's own devices left out (its sequence tables, the triggers that make a view
// writable, its planner statistics), and every foreign key left for foreignKeys().
QStringList serverStatements(const QString &script, const db::PgDialect &dialect);

// Every foreign key of the suite as the server declares it: those a table of the embedded
// image declares within its schema and those the schema script declares across schemas in
// comments, each a real constraint that a loading transaction may defer.
QStringList foreignKeys(db::SqliteConnection &image);

// The suite's sequences, made from the embedded image's sequence rows: each continues
// after the last value the image gave.
QStringList sequences(db::SqliteConnection &image);

} // namespace tavro::suite::detail

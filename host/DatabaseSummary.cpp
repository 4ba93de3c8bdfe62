/*
 * Opens the database a location names, a server through its URI and otherwise a local one, and
 * writes a text report: the shown location, then for each suite schema every table with its row
 * count. The catalog query text is chosen per engine, tablesOf runs it, and a COUNT(*) per table
 * follows on the same connection.
 */
#include "host/DatabaseSummary.h"

#include "platform/db/postgresql/PgConnection.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/ServerSuite.h"
#include "suite/SuiteDatabase.h"

#include <QTextStream>

namespace {

// The tables of one schema, in name order, as the engine's catalog names them.
QStringList tablesOf(tavro::db::Connection &connection, const QString &catalogQuery)
{
    QStringList tables;
    // Only the first column of each row is read, so any catalog query passed here must return the
    // table name first.
    auto query = connection.prepare(catalogQuery);
    while (query->step())
        tables << query->value(0).toString();
    return tables;
}

QString sqliteTables(const QString &schema)
{
    // The schema is quoted as a database name; tables whose names match sqlite_% are the engine's
    // own and are left out.
    return QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' "
                          "AND name NOT LIKE 'sqlite_%' ORDER BY name")
        .arg(schema);
}

QString serverTables(const QString &schema)
{
    // Names come back upper case while the schema is matched lower case, so the count query lowers
    // both again.
    return QStringLiteral("SELECT UPPER(TABLE_NAME) FROM INFORMATION_SCHEMA.TABLES"
                          " WHERE TABLE_SCHEMA = '%1' AND TABLE_TYPE = 'BASE TABLE' ORDER BY 1")
        .arg(schema.toLower());
}

} // namespace

QString describeDatabase(const QString &location)
{
    const bool server = tavro::suite::isServerLocation(location);
    std::unique_ptr<tavro::db::Connection> connection;
    if (server)
        connection = tavro::suite::openServerDatabase(location);
    else
        connection = tavro::suite::openDatabase(location);
    QString text;
    QTextStream out(&text);
    out << "Banco de dados: " << tavro::suite::shownLocation(location) << '\n';
    for (const QString &schema : tavro::suite::schemas()) {
        const QString catalog = server ? serverTables(schema) : sqliteTables(schema);
        for (const QString &table : tablesOf(*connection, catalog)) {
            // For a server, schema and table are lowered to match the catalog's case; a table
            // listed as EMPRESA is counted as "empresa".
            auto count = connection->prepare(
                QStringLiteral("SELECT COUNT(*) FROM \"%1\".\"%2\"")
                    .arg(server ? schema.toLower() : schema, server ? table.toLower() : table));
            count->step();
            const qlonglong rows = count->value(0).toLongLong();
            out << "  " << schema << '.' << table << ": " << rows
                << (rows == 1 ? " linha\n" : " linhas\n");
        }
    }
    return text;
}

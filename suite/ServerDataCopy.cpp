/*
 * Copies every user table of an embedded SQLite image into a PostgreSQL server. imageTables pairs
 * each table of the main file and of every schema with its server name, and copyTables walks that
 * list. copyTable streams the rows with COPY, and progress gets the target, the row count and the
 * elapsed milliseconds per table. With skipExisting, tables without a unique index are left out,
 * and rows pass through a temporary table with ON CONFLICT DO NOTHING, so rows whose keys already
 * exist are not copied again.
 */
#include "suite/ServerDataCopy.h"

#include "suite/SuiteDatabase.h"

#include "platform/db/postgresql/PgConnection.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QElapsedTimer>
#include <QStringList>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tavro::suite::detail {

namespace {

// The embedded image's tables with the server's name of each: the main file's (DUAL) go
// to TAVRO.
std::vector<std::pair<QString, QString>> imageTables(db::SqliteConnection &image)
{
    std::vector<std::pair<QString, QString>> tables;
    QStringList sources = {u"main"_s};
    sources << schemas();
    for (const QString &source : sources) {
        // SQLite's own tables, ORA_SEQUENCE and TAVRO_SESSION_ROW are excluded, and the names come
        // sorted so tables are copied in a fixed order.
        auto query = image.prepare(u"SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' "
                                   "AND name NOT LIKE 'sqlite_%' AND name <> 'ORA_SEQUENCE' "
                                   "AND name <> 'TAVRO_SESSION_ROW' ORDER BY name"_s.arg(source));
        while (query->step()) {
            const QString table = query->value(0).toString();
            const QString schema = source == u"main" ? u"TAVRO"_s : source;
            // For example, DUAL in the main file gives the source "main"."DUAL" and the target
            // TAVRO.DUAL.
            tables.emplace_back(u"\"%1\".\"%2\""_s.arg(source, table), schema + u'.' + table);
        }
    }
    return tables;
}

// Rows go in by COPY; those that may meet keys already there first into a table of the
// transaction's own, then across, skipping those.
qlonglong copyTable(db::SqliteConnection &image,
                    const QString &source,
                    db::PgConnection &server,
                    const QString &target,
                    bool skipExisting)
{
    auto rows = image.prepare(u"SELECT * FROM %1"_s.arg(source));
    QStringList columns;
    // The column names of the SELECT * become the COPY column list, so the server table must use
    // the same names.
    for (int c = 0; c < rows->columnCount(); ++c)
        columns << rows->columnName(c);
    // Each call appends one row's values in column order; returning false at the end of the result
    // stops copyRows.
    const auto next = [&](QVariantList &row) {
        if (!rows->step())
            return false;
        for (int c = 0; c < columns.size(); ++c)
            row << rows->value(c);
        return true;
    };
    if (!skipExisting)
        return server.copyRows(target, columns, next);
    const QString staging = u"TAVRO_COPIA"_s;
    // LIKE gives the staging table the target's columns; it is dropped again after the insert.
    server.executeScript(u"CREATE TEMP TABLE %1 (LIKE %2)"_s.arg(staging, target));
    server.copyRows(staging, columns, next);
    auto insert = server.prepare(u"INSERT INTO %1 (%2) SELECT %2 FROM %3 ON CONFLICT DO NOTHING"_s
                                     .arg(target, columns.join(u", "), staging));
    insert->step();
    // Counts only the rows actually inserted: rows skipped on conflict are not included.
    const qlonglong copied = insert->rowsAffected();
    // The insert statement is released before its staging table is dropped.
    insert.reset();
    server.executeScript(u"DROP TABLE "_s + staging);
    return copied;
}

bool hasKey(db::Connection &server, const QString &table)
{
    // The REGCLASS cast resolves the table name. INDISUNIQUE is true for any unique index, the
    // primary key's included, and a name that does not resolve makes the query fail.
    auto key = server.prepare(
        u"SELECT 1 FROM PG_INDEX WHERE INDRELID = $1::REGCLASS AND INDISUNIQUE"_s);
    key->bind(1, table);
    return key->step();
}

} // namespace

void copyTables(db::SqliteConnection &image,
                db::PgConnection &server,
                bool skipExisting,
                const std::function<void(const TableCopy &)> &progress)
{
    for (const auto &[source, target] : imageTables(image)) {
        if (skipExisting && !hasKey(server, target))
            continue; // nothing would tell its rows from the ones there
        QElapsedTimer timer;
        timer.start();
        const qlonglong rows = copyTable(image, source, server, target, skipExisting);
        // The progress callback is optional; an empty one is never called.
        if (progress)
            progress({target, rows, timer.elapsed()});
    }
}

} // namespace tavro::suite::detail

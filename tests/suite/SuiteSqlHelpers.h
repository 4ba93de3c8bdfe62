#pragma once

#include "suite/SuiteDatabase.h"

#include "platform/core/Errors.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace suitetest {

using tavro::db::Connection;
using tavro::db::SqliteConnection;

// A private in-memory suite database: the schema, and the demonstration data unless asked
// otherwise.
inline std::unique_ptr<SqliteConnection> suiteDatabase(bool withDemoData = true)
{
    tavro::suite::install();
    auto connection = tavro::suite::openInMemory();
    tavro::suite::createSchema(*connection);
    if (withDemoData)
        tavro::suite::loadDemoData(*connection);
    return connection;
}

inline QList<QVariantList> rows(Connection &connection,
                                const QString &sql,
                                const QVariantList &parameters = {})
{
    auto statement = connection.prepare(sql);
    for (int i = 0; i < parameters.size(); ++i)
        statement->bind(i + 1, parameters.at(i));
    QList<QVariantList> result;
    while (statement->step()) {
        QVariantList row;
        for (int column = 0; column < statement->columnCount(); ++column)
            row << statement->value(column);
        result << row;
    }
    return result;
}

// The first column of the first row; an invalid QVariant when there is no row.
inline QVariant scalar(Connection &connection,
                       const QString &sql,
                       const QVariantList &parameters = {})
{
    const auto result = rows(connection, sql, parameters);
    return result.isEmpty() ? QVariant() : result.first().value(0);
}

// Declared column types (upper case) by column name of a table, "SCHEMA.TABLE" or "TABLE".
inline QHash<QString, QString> columnsOf(Connection &connection, const QString &qualifiedTable)
{
    const QStringList parts = qualifiedTable.split(u'.');
    const QString pragma = parts.size() == 2
                               ? QStringLiteral("PRAGMA %1.table_info(%2)").arg(parts[0], parts[1])
                               : QStringLiteral("PRAGMA table_info(%1)").arg(parts[0]);
    QHash<QString, QString> columns;
    for (const QVariantList &row : rows(connection, pragma))
        columns.insert(row.at(1).toString().toUpper(), row.at(2).toString().toUpper());
    return columns;
}

// The engine's message for a statement expected to fail; empty when it did not fail.
inline QString failure(Connection &connection,
                       const QString &sql,
                       const QVariantList &parameters = {})
{
    try {
        rows(connection, sql, parameters);
    } catch (const tavro::DatabaseError &error) {
        return error.message();
    }
    return {};
}

} // namespace suitetest

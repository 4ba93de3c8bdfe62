#pragma once

#include "platform/db/Connection.h"
#include "platform/db/EngineError.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace tavro::db {

// Finalizes a statement handle.
struct SqliteStatementDeleter
{
    void operator()(sqlite3_stmt *statement) const;
};
using SqliteStatementHandle = std::unique_ptr<sqlite3_stmt, SqliteStatementDeleter>;

// A prepared SQLite statement; dates and texts come back as text, typed by the caller.
// It owns its handle; the connection's handle must outlive it.
class SqliteStatement final : public Statement
{
public:
    // Prepares sql on db. Throws DatabaseError with SQLite's message, and for a text that
    // holds more than one statement (SQLite would silently run only the first).
    SqliteStatement(sqlite3 *db, const QString &sql);
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    int parameterCount() const override;
    void bind(int position, const QVariant &value) override;
    bool step() override;
    void reset() override;

    int columnCount() const override;
    QString columnName(int column) const override;
    QString declaredType(int column) const override;
    QVariant value(int column) const override;
    Cell cell(int column) const override;
    void readCells(Cell *cells, int count) const override;
    void packCells(PackedRowBuilder &builder, FieldType *types, int count) const override;
    quint64 columnsGeneration() const override;

    qint64 rowsAffected() const override { return m_rowsAffected; }
    bool isReadOnly() const override;

private:
    int bindText(int position, const QString &text);
    // Cells of columns first..first+count-1 of the current row.
    void readCells(Cell *cells, int count, int first) const;

    sqlite3 *m_db;
    SqliteStatementHandle m_statement;
    qint64 m_rowsAffected = 0;
    qint64 m_changesAtPrepare = 0;
};

// Text of the last error of a SQLite handle.
QString sqliteErrorText(sqlite3 *db);
// The last error of a SQLite handle, its kind read from the engine's code.
EngineError sqliteError(sqlite3 *db);
// The kind of a SQLite result code (extended or primary) with its text.
DatabaseFailure sqliteFailure(int code, const QString &text);

} // namespace tavro::db

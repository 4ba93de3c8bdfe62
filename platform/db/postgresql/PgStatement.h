#pragma once

#include "platform/db/Connection.h"
#include "platform/db/postgresql/PgHandles.h"

#include <QByteArray>

#include <deque>
#include <exception>
#include <vector>

namespace tavro::db {

class PgConnection;

// A statement prepared on the server under a name of its own, so several stay open on one
// connection. Parameters go untyped, as text (a blob as bytes): the server types each by
// its place. A query is read through a cursor in batches growing from kFirstBatch rows
// (the first screen at once, a long read in few exchanges); any other statement reads its
// whole result when it runs. A query without parameters is not prepared at all: its
// cursor runs its text anyway, so its first rows describe it, and asking for its columns
// runs it. The connection must outlive it.
class PgStatement final : public Statement
{
public:
    // Prepares sql on connection under name. Throws DatabaseError with the server's text.
    PgStatement(PgConnection &connection, QByteArray name, const QString &sql);
    ~PgStatement() override;
    PgStatement(const PgStatement &) = delete;
    PgStatement &operator=(const PgStatement &) = delete;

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
    quint64 columnsGeneration() const override { return m_columnsGeneration; }

    qint64 rowsAffected() const override { return m_rowsAffected; }
    bool isReadOnly() const override { return m_readOnly; }

    static constexpr int kFirstBatch = 64;
    static constexpr int kLargestBatch = 8192;

    // For the connection: reads the rows the cursor has left, and closes it.
    void drainCursor();

private:
    enum class Kind : char { Text, Integer, Float, Boolean, Numeric, Bytes };
    void readCell(int column, Cell &cell) const;
    // The description of the columns: as prepared, or as the rows last brought it.
    const pg_result *columns() const { return m_columns ? m_columns.get() : m_description.get(); }
    void readKinds();
    // Takes the columns a result describes when they are not the known ones.
    void takeColumnsOf(const pg_result *result);
    void prepareOnServer();
    // The columns, once known: a statement not prepared runs for them.
    const pg_result *describedColumns() const;
    void execute();
    void declareCursor(const std::vector<const char *> &values, const std::vector<int> &lengths);
    // The next batch into m_result; false at the end of the rows.
    bool nextBatch();
    // batch becomes the rows at hand; fewer rows than asked end the cursor.
    void takeBatch(PgResult batch);
    void endCursor(bool closeOnServer);

    PgConnection &m_connection;
    QByteArray m_name;
    QByteArray m_sql;
    PgResult m_description;  // parameters and columns, as the server described them
    bool m_prepared = false; // under m_name on the server
    PgResult m_columns;      // the rows' own columns, once they differed from the description
    quint64 m_columnsGeneration = 0;
    std::vector<Kind> m_kinds;
    std::vector<QByteArray> m_values; // bound, as text or bytes
    std::vector<bool> m_bound;        // false: NULL
    std::vector<int> m_binary;
    PgResult m_result;              // the rows at hand: the whole result, or the current batch
    std::deque<PgResult> m_drained; // batches read ahead as the cursor closed early
    std::exception_ptr m_failure;   // of a batch read ahead, for the step that reaches it
    QByteArray m_cursor;            // open on the server, else empty
    int m_batch = kFirstBatch;      // rows the cursor's next fetch asks for
    int m_row = -1;
    bool m_executed = false;
    bool m_readOnly = false;
    qint64 m_rowsAffected = 0;
    mutable std::vector<QByteArray> m_blobs; // unescaped bytes of the current row's blobs
};

} // namespace tavro::db

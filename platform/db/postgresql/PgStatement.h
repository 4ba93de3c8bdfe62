#pragma once

#include "platform/db/Connection.h"
#include "platform/db/postgresql/PgHandles.h"

#include <QByteArray>

#include <vector>

namespace tavro::db {

class PgConnection;

// A statement prepared on the server under a name of its own, so several stay open on one
// connection. Parameters go untyped, as text (a blob as bytes): the server types each by
// its place. Running it reads its whole result; step() then walks the rows. The connection
// must outlive it.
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

    qint64 rowsAffected() const override { return m_rowsAffected; }
    bool isReadOnly() const override { return m_readOnly; }

private:
    enum class Kind : char { Text, Integer, Float, Boolean, Numeric, Bytes };
    void readCell(int column, Cell &cell) const;

    PgConnection &m_connection;
    QByteArray m_name;
    PgResult m_description; // parameters and columns, as the server described them
    std::vector<Kind> m_kinds;
    std::vector<QByteArray> m_values; // bound, as text or bytes
    std::vector<bool> m_bound;        // false: NULL
    std::vector<int> m_binary;
    PgResult m_result;
    int m_row = -1;
    bool m_executed = false;
    bool m_readOnly = false;
    qint64 m_rowsAffected = 0;
    mutable std::vector<QByteArray> m_blobs; // unescaped bytes of the current row's blobs
};

} // namespace tavro::db

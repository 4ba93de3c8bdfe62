#pragma once

#include <QString>

namespace tavro::db {

class Connection;

// A transaction that ends with the scope: commit() keeps the work, leaving the scope
// without it rolls back. A rollback that fails while an error is unwinding is dropped,
// so the error that ended the work is the one reported.
class TransactionGuard
{
public:
    explicit TransactionGuard(Connection &connection); // begins; throws when one is open
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();
    void rollback(); // throws what the engine says, unlike the destructor
    bool isActive() const { return m_active; }

private:
    Connection &m_connection;
    bool m_active = true;
};

// Work that lands whole or not at all, inside or outside a caller's transaction (the
// first savepoint outside a transaction starts one). release() keeps the work; leaving
// the scope without it rolls back to the savepoint and releases it, dropping a failure
// of its own so the error that ended the work is the one reported.
class SavepointGuard
{
public:
    SavepointGuard(Connection &connection, QString name);
    ~SavepointGuard();
    SavepointGuard(const SavepointGuard &) = delete;
    SavepointGuard &operator=(const SavepointGuard &) = delete;

    void release();
    void rollback(); // throws what the engine says, unlike the destructor
    bool isActive() const { return m_active; }

private:
    Connection &m_connection;
    QString m_name;
    bool m_active = true;
};

} // namespace tavro::db

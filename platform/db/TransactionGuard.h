#pragma once

#include <QString>

namespace tavro::db {

class Connection;

// A transaction that ends with the scope. Its caller says how it takes part:
// - Own: begins a new transaction, refused when one is open (the caller's work must land
//   on its own, whatever anyone else later commits or rolls back); commit() keeps the
//   work, leaving the scope without it rolls back.
// - Join: takes part in the transaction already open, whose owner commits or rolls it
//   back (commit() and leaving the scope do nothing); with none open it begins and owns
//   one, as Own does.
// A rollback that fails while an error is unwinding is dropped, so the error that ended
// the work is the one reported.
class TransactionGuard
{
public:
    enum class Mode { Own, Join };

    TransactionGuard(Connection &connection, Mode mode);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    void commit();
    void rollback(); // throws what the engine says, unlike the destructor
    bool isActive() const { return m_active; }
    // Whether this guard began the transaction and ends it.
    bool ownsTransaction() const { return m_owner; }

private:
    Connection &m_connection;
    bool m_owner = true;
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

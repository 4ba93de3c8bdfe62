#pragma once

#include "platform/db/sqlite/SqliteConnection.h"

namespace tavro::suite::detail {

// Work that lands whole or not at all, inside or outside a caller's transaction.
class Savepoint
{
public:
    Savepoint(db::SqliteConnection &connection, QString name)
        : m_connection(connection), m_name(std::move(name))
    {
        m_connection.savepoint(m_name);
    }

    ~Savepoint()
    {
        if (m_done)
            return;
        try {
            m_connection.rollbackToSavepoint(m_name);
            m_connection.releaseSavepoint(m_name);
        } catch (...) {
            // The failure that brought us here is the one to report.
        }
    }

    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

    void release()
    {
        m_connection.releaseSavepoint(m_name);
        m_done = true;
    }

private:
    db::SqliteConnection &m_connection;
    QString m_name;
    bool m_done = false;
};

} // namespace tavro::suite::detail

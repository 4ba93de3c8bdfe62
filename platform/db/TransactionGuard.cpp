/*
 * Implements the scoped guards over Connection. Each guard remembers whether it still has to end
 * its work, and its destructor rolls back only in that case, swallowing the rollback's own
 * failure.
 */
#include "platform/db/TransactionGuard.h"

#include "platform/db/Connection.h"

#include <utility>

namespace tavro::db {

// Join with no transaction open makes this guard the owner, so m_owner alone decides who begins
// and ends the transaction. A joining guard starts inactive and does nothing.
TransactionGuard::TransactionGuard(Connection &connection, Mode mode)
    : m_connection(connection)
    , m_owner(mode == Mode::Own || !connection.inTransaction())
    , m_active(m_owner)
{
    if (m_owner)
        m_connection.begin();
}

TransactionGuard::~TransactionGuard()
{
    if (!m_active)
        return;
    try {
        m_connection.rollback();
    } catch (...) {
        // The failure that brought us here is the one to report.
    }
}

void TransactionGuard::commit()
{
    if (!m_active)
        return;
    m_connection.commit();
    // Cleared only after the commit succeeds; if the commit throws, the destructor still rolls
    // back.
    m_active = false;
}

void TransactionGuard::rollback()
{
    if (!m_active)
        return;
    // Cleared first, so a rollback that throws is not tried again by the destructor.
    m_active = false;
    m_connection.rollback();
}

SavepointGuard::SavepointGuard(Connection &connection, QString name)
    : m_connection(connection)
    , m_name(std::move(name))
{
    m_connection.savepoint(m_name);
}

SavepointGuard::~SavepointGuard()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (...) {
        // The failure that brought us here is the one to report.
    }
}

void SavepointGuard::release()
{
    m_connection.releaseSavepoint(m_name);
    m_active = false;
}

void SavepointGuard::rollback()
{
    m_active = false;
    m_connection.rollbackToSavepoint(m_name);
    m_connection.releaseSavepoint(m_name);
}

} // namespace tavro::db

/*
 * Installs a watcher that adds up the engine's reported work and stops the statement once it
 * passes the budget, otherwise deferring to the previous watcher, which the destructor restores.
 */
#include "platform/db/StepBudget.h"

#include <utility>

namespace tavro::db {

StepBudget::StepBudget(Connection &connection, long calls)
    : m_connection(connection)
    , m_previous(progressWatcher(connection))
    , m_calls(calls)
{
    setProgressWatcher(m_connection, [this] {
        m_used += progressWork(m_connection);
        if (m_used > m_calls)
            return true;
        return m_previous && m_previous();
    });
}

StepBudget::~StepBudget()
{
    setProgressWatcher(m_connection, std::move(m_previous));
}

} // namespace tavro::db

#pragma once

#include "platform/db/ProgressWatch.h"

namespace tavro::db {

class Connection;

// A limit on the work the statements of a connection may do while the scope lasts: once
// the engine has called the progress watcher calls times (or reported that much work,
// progressWork), it is told to stop, and the
// statement fails as DatabaseFailure::Interrupted. The watcher in place before (a window
// that lets the user cancel) keeps being asked too, and is put back at the end.
class StepBudget
{
public:
    StepBudget(Connection &connection, long calls);
    ~StepBudget();
    StepBudget(const StepBudget &) = delete;
    StepBudget &operator=(const StepBudget &) = delete;

    // Whether the budget ran out (rather than another watcher stopping the statement).
    bool exhausted() const { return m_used > m_calls; }

private:
    Connection &m_connection;
    ProgressWatcher m_previous;
    long m_calls;
    long m_used = 0;
};

} // namespace tavro::db

#pragma once

#include <QString>

namespace tavro::db {

// What a routine of the suite does to its session, as an engine registers it: one that
// only reads may be called from a statement built around a user's text; one that changes
// anything (a row, a sequence, the session's user or company) may not, and while writes
// are refused a statement calling it is refused as it is prepared.
enum class RoutineEffect { PureRead, Changes };

// The refusal of a statement that calls routine (its Oracle name) while writes are refused.
QString routineRefusedWhileReading(const QString &routine);

} // namespace tavro::db

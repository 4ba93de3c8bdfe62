#pragma once

#include "platform/core/Errors.h"

namespace tavro::db {

// What kind of failure an engine reported, whatever its own codes: the user's wording
// depends on it, and on nothing else when the database cannot be asked for one.
enum class DatabaseFailure {
    Other,
    Busy,         // another session holds the lock (past the busy time)
    Locked,       // a table of this session is in use by another of its statements
    Full,         // no room left on the disk
    ReadOnly,     // the files cannot be written
    NotADatabase, // a file is not a database
    Corrupt,      // a file is damaged
    InputOutput,  // the operating system failed to read or write
    Unique,       // the constraint kinds
    ForeignKey,
    NotNull,
    Check,
    TooBig,      // a text or blob beyond the engine's limit
    Overflow,    // a number beyond the engine's range
    BadToken,    // a text the engine cannot read as SQL
    Interrupted, // stopped by the user, or past a step budget
};

// A failure an engine reported, with its kind; the message is the engine's text.
class EngineError : public DatabaseError
{
public:
    EngineError(const QString &message, DatabaseFailure failure)
        : DatabaseError(message)
        , m_failure(failure)
    {}
    DatabaseFailure failure() const { return m_failure; }

private:
    DatabaseFailure m_failure;
};

// The kind of a database error: DatabaseFailure::Other unless an engine said more.
inline DatabaseFailure failureOf(const DatabaseError &error)
{
    const auto *engine = dynamic_cast<const EngineError *>(&error);
    return engine ? engine->failure() : DatabaseFailure::Other;
}

} // namespace tavro::db

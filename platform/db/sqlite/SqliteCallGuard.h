#pragma once

#include <QString>

#include <utility>

struct sqlite3_context;

namespace tavro::db {

// Makes message the error of the statement that called the SQL function.
void setSqliteError(sqlite3_context *context, const QString &message) noexcept;

// Reports the exception being handled as the calling statement's error: the message of a
// tavro::Error, the what() of another std::exception, a fixed text for anything else.
// Call it only inside a catch block.
void reportCurrentException(sqlite3_context *context) noexcept;

// Runs the body of a function SQLite calls (an SQL function, a clock behind one). SQLite's
// frames are C: an exception must never unwind through them, so whatever body throws
// becomes the statement's error.
template<typename Body>
void guardSqliteCall(sqlite3_context *context, Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        reportCurrentException(context);
    }
}

} // namespace tavro::db

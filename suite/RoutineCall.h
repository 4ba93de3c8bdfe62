#pragma once

#include "platform/core/Errors.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace tavro::db {
class Statement;
}

namespace tavro::suite::detail {

// Runs a routine's body: its result, or its error, goes to the calling statement (a
// DatabaseError a body throws gives its message). Nothing thrown crosses back into SQLite.
void runRoutine(sqlite3_context *context, const std::function<QVariant()> &body);

// An argument as a value of the data layer: null, qlonglong, double, QString or bytes.
QVariant argument(sqlite3_value *value);

// A statement run from inside a routine, on the connection that called the routine.
class InnerStatement
{
public:
    InnerStatement(sqlite3 *db, const char *sql);
    ~InnerStatement();
    InnerStatement(const InnerStatement &) = delete;
    InnerStatement &operator=(const InnerStatement &) = delete;

    void bind(int position, const QVariant &value);
    bool next(); // true while a row is available; throws DatabaseError
    QVariant value(int column) const;

private:
    std::unique_ptr<db::Statement> m_statement;
};

sqlite3 *connectionOf(sqlite3_context *context);
void *userDataOf(sqlite3_context *context);

template<typename State>
State *routineState(sqlite3_context *context)
{
    return static_cast<State *>(userDataOf(context));
}

} // namespace tavro::suite::detail

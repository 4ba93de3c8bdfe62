#pragma once

#include "platform/db/Field.h"

#include <QList>
#include <QString>

namespace tavro::db {

class Connection;

// Runs an Oracle statement built around text the user typed, so that what reaches the
// engine is one query that only reads. The text must translate into exactly one
// statement, prepared and run while writes are refused (so it may call only routines
// registered as pure reads); the engine must say it only reads before it runs and still
// after its first row was read. The rows after the first are not read: nothing they call
// can change the session, and a large result would take long. Whatever happens, the run
// ends rolled back to where it started; a statement half read on the session is parked
// for it (Connection::ReadOnlyWork), not read to its end. Parameters are bound by name. A
// refusal or any failure throws tavro::DatabaseError.
void runReadOnlyQuery(Connection &connection, const QString &oracleSql, const QList<Param> &params);

// The same check at prepare time only, for a statement that holds a user's text and is
// about to be opened, once it has passed runReadOnlyQuery: prepared while writes are
// refused, it may call only pure routines and must only read. Nothing is run; a refusal
// throws tavro::DatabaseError. The statement is then opened as any other, since a read
// still half done when the refusal of writes ends would be aborted by the engine.
void checkReadOnlyStatement(Connection &connection, const QString &oracleSql);

// Writes refused on the connection while it lives (Connection::setWritesRefused).
class WritesRefused
{
public:
    explicit WritesRefused(Connection &connection);
    ~WritesRefused();
    WritesRefused(const WritesRefused &) = delete;
    WritesRefused &operator=(const WritesRefused &) = delete;

private:
    Connection &m_connection;
};

} // namespace tavro::db

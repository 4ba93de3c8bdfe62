#pragma once

#include "platform/db/Field.h"

#include <QList>
#include <QString>

namespace tavro::db {

class Connection;

// Runs an Oracle statement built around text the user typed, so that what reaches the
// engine is one query that only reads. The text must translate into exactly one
// statement; the engine must say it only reads before it runs and still after its rows
// were read (a function it called may have written). Whatever happens, the run ends
// rolled back to where it started. Parameters are bound by name. A refusal or any
// failure throws tavro::DatabaseError.
void runReadOnlyQuery(Connection &connection, const QString &oracleSql,
                      const QList<Param> &params);

} // namespace tavro::db

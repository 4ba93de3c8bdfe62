#pragma once

#include <QByteArrayList>
#include <QDateTime>

#include <functional>

struct sqlite3;

namespace tavro::db {

// Registers on a SQLite connection the Oracle functions that SQLite lacks or spells
// differently (SYSDATE, NVL, DECODE, TRUNC, TO_DATE, SUBSTR with Oracle's positions,
// sequence NEXTVAL, ...) and makes LIKE case-sensitive. Dates travel as ISO text
// "yyyy-MM-dd hh:mm:ss".
//
// Sequences live in a table per schema that owns them:
//   CREATE TABLE <SCHEMA>.ORA_SEQUENCE (NAME TEXT PRIMARY KEY,
//       LAST_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL DEFAULT 1)
// NAME upper-case; LAST_VALUE is the value last handed out (a sequence starting at S is
// inserted with S - INCREMENT_BY). ORA_NEXTVAL('SCHEMA','SQ_X') adds INCREMENT_BY and
// returns the new value; ORA_NEXTVAL('SQ_X') searches the attached schemas in order.
// Returns the names of the functions that only read (all but NEXTVAL).
QByteArrayList registerOracleFunctions(sqlite3 *db);

// The clock behind SYSDATE; tests replace it. An empty function restores the system clock.
void setServerClock(std::function<QDateTime()> clock);
QDateTime serverNow();

} // namespace tavro::db

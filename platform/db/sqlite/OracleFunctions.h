#pragma once

#include <QDateTime>

#include <functional>

struct sqlite3;

namespace tavro::db {

// Registers on a SQLite connection the Oracle functions that SQLite lacks or spells
// differently (SYSDATE, NVL, DECODE, TRUNC, TO_DATE, SUBSTR with Oracle's positions,
// sequence NEXTVAL, ...) and makes LIKE case-sensitive. Dates travel as ISO text
// "yyyy-MM-dd hh:mm:ss".
void registerOracleFunctions(sqlite3 *db);

// The clock behind SYSDATE; tests replace it. An empty function restores the system clock.
void setServerClock(std::function<QDateTime()> clock);
QDateTime serverNow();

} // namespace tavro::db

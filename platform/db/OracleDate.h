#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Oracle's DATE as engines without one store it (ISO text "yyyy-MM-dd hh:mm:ss"), and
// Oracle's date format models ('DD/MM/YYYY HH24:MI:SS') for TO_DATE, TO_CHAR and TRUNC.
// Failures throw tavro::DatabaseError with Oracle's message.

namespace tavro::db {

struct OracleDate
{
    QDate date;
    QTime time{0, 0};
};

// "yyyy-MM-dd", optionally followed by " hh:mm[:ss[.zzz]]" (or "T" instead of the blank).
std::optional<OracleDate> parseIsoDate(const QString &text);
QString isoDateText(const OracleDate &value);

// TO_DATE. Like Oracle, any run of punctuation in the format matches any run of
// punctuation in the text ('01/02/2024' reads with 'DD-MM-YYYY'), and a text that ends
// early leaves the remaining elements at their defaults: the first day of today's month.
OracleDate parseOracleDate(const QString &text, const QString &formatModel, const OracleDate &today);
// TO_CHAR of a date.
QString formatOracleDate(const OracleDate &value, const QString &formatModel);
// TRUNC of a date to a unit ('DD', 'MM', 'YYYY', 'HH24', 'MI', ...).
OracleDate truncateDate(const OracleDate &value, const QString &unit);

} // namespace tavro::db

/*
 * Reads and writes Oracle date format models with one table of elements, each holding the name
 * looked for, a reader that stores a number into DateParts and a writer that prints it from an
 * OracleDate. parseOracleDate walks format and text side by side, seeding the parts with today's
 * year and month. checkedDate then turns the finished parts into a date or throws DatabaseError
 * with the matching ORA message. formatOracleDate walks only the format. ISO text and TRUNC are
 * handled apart from the table.
 */
#include "platform/db/OracleDate.h"

#include "platform/core/Errors.h"

using namespace Qt::StringLiterals;

namespace tavro::db {

namespace {

// Marked noreturn so the functions below can end on a failure without returning a value.
[[noreturn]] void fail(const QString &message)
{
    throw DatabaseError(message);
}

QString twoDigits(int number)
{
    return QString::number(number).rightJustified(2, u'0');
}

int twelveHourClock(int hour)
{
    return hour % 12 == 0 ? 12 : hour % 12;
}

// Two-digit years below 50 fall in the 2000s, the rest in the 1900s: 49 gives 2049, 50 gives 1950.
int withCentury(int twoDigitYear)
{
    return twoDigitYear + (twoDigitYear < 50 ? 2000 : 1900);
}

// What TO_DATE has read so far.
struct DateParts
{
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int century = 0; // today's, for YY
    bool twelveHour = false;
    // Empty until a meridian indicator is read; without one a twelve-hour reading counts as
    // morning.
    std::optional<bool> afternoon;
};

// One element of a date format model: how TO_DATE reads it and how TO_CHAR writes it.
struct DateElement
{
    const char16_t *name;
    int digits; // the most digits it reads; 0 for a meridian indicator (AM, P.M., ...)
    void (*read)(DateParts &parts, int number, qsizetype digitsRead);
    QString (*write)(const OracleDate &value);
};

QString fourDigitYear(const OracleDate &value)
{
    return QString::number(value.date.year()).rightJustified(4, u'0');
}

QString twoDigitYear(const OracleDate &value)
{
    return twoDigits(value.date.year() % 100);
}

void readTwelveHour(DateParts &parts, int number, qsizetype)
{
    parts.hour = number;
    parts.twelveHour = true;
}

QString writeTwelveHour(const OracleDate &value)
{
    return twoDigits(twelveHourClock(value.time.hour()));
}

QString meridianWithDots(const OracleDate &value)
{
    return value.time.hour() < 12 ? u"A.M."_s : u"P.M."_s;
}

QString meridian(const OracleDate &value)
{
    return value.time.hour() < 12 ? u"AM"_s : u"PM"_s;
}

// Longer names first, so that the first match at a position is the element there.
const DateElement kDateElements[] = {
    {u"YYYY", 4, [](DateParts &p, int n, qsizetype) { p.year = n; }, fourDigitYear},
    {u"RRRR",
     4,
     [](DateParts &p, int n, qsizetype digits) { p.year = digits <= 2 ? withCentury(n) : n; },
     fourDigitYear},
    {u"HH24",
     2,
     [](DateParts &p, int n, qsizetype) { p.hour = n; },
     [](const OracleDate &v) { return twoDigits(v.time.hour()); }},
    {u"HH12", 2, readTwelveHour, writeTwelveHour},
    {u"A.M.", 0, nullptr, meridianWithDots},
    {u"P.M.", 0, nullptr, meridianWithDots},
    {u"YY", 2, [](DateParts &p, int n, qsizetype) { p.year = p.century + n; }, twoDigitYear},
    {u"RR", 2, [](DateParts &p, int n, qsizetype) { p.year = withCentury(n); }, twoDigitYear},
    {u"MM",
     2,
     [](DateParts &p, int n, qsizetype) { p.month = n; },
     [](const OracleDate &v) { return twoDigits(v.date.month()); }},
    {u"DD",
     2,
     [](DateParts &p, int n, qsizetype) { p.day = n; },
     [](const OracleDate &v) { return twoDigits(v.date.day()); }},
    {u"HH", 2, readTwelveHour, writeTwelveHour},
    {u"MI",
     2,
     [](DateParts &p, int n, qsizetype) { p.minute = n; },
     [](const OracleDate &v) { return twoDigits(v.time.minute()); }},
    {u"SS",
     2,
     [](DateParts &p, int n, qsizetype) { p.second = n; },
     [](const OracleDate &v) { return twoDigits(v.time.second()); }},
    {u"AM", 0, nullptr, meridian},
    {u"PM", 0, nullptr, meridian},
};

// The element at pos of the upper-cased format; fails after an unknown letter.
const DateElement &dateElementAt(const QString &format, qsizetype pos)
{
    for (const DateElement &element : kDateElements) {
        // The first name in table order wins, so HH24 is taken whole rather than as HH followed by
        // 24.
        if (QStringView(format).mid(pos).startsWith(QStringView(element.name)))
            return element;
    }
    fail(u"ORA-01821: date format not recognized"_s);
}

qsizetype nameLength(const DateElement &element)
{
    return QStringView(element.name).size();
}

bool isLetterOrDigit(QChar c)
{
    return c.isLetterOrNumber();
}

OracleDate checkedDate(const DateParts &parts)
{
    int hour = parts.hour;
    // The hour as read must be 1 to 12; then 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
    if (parts.twelveHour) {
        if (hour < 1 || hour > 12)
            fail(u"ORA-01849: hour must be between 1 and 12"_s);
        hour = hour % 12 + (parts.afternoon.value_or(false) ? 12 : 0);
    }
    if (parts.month < 1 || parts.month > 12)
        fail(u"ORA-01843: not a valid month"_s);
    // Also rejects days a month lacks, such as 30 February, or 29 February outside leap years.
    if (!QDate::isValid(parts.year, parts.month, parts.day))
        fail(u"ORA-01847: day of month must be between 1 and last day of month"_s);
    if (hour > 23)
        fail(u"ORA-01850: hour must be between 0 and 23"_s);
    if (parts.minute > 59)
        fail(u"ORA-01851: minutes must be between 0 and 59"_s);
    if (parts.second > 59)
        fail(u"ORA-01852: seconds must be between 0 and 59"_s);
    return {QDate(parts.year, parts.month, parts.day), QTime(hour, parts.minute, parts.second)};
}

} // namespace

std::optional<OracleDate> parseIsoDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Positions 4 and 7 must hold the dashes of yyyy-MM-dd before Qt is asked to read the date.
    if (trimmed.size() < 10 || trimmed.at(4) != u'-' || trimmed.at(7) != u'-')
        return std::nullopt;
    OracleDate result;
    result.date = QDate::fromString(trimmed.left(10), u"yyyy-MM-dd"_s);
    if (!result.date.isValid())
        return std::nullopt;
    if (trimmed.size() == 10)
        return result;
    if (trimmed.at(10) != u' ' && trimmed.at(10) != u'T')
        return std::nullopt;
    const QString time = trimmed.mid(11);
    // Formats are tried in order and the first that reads the whole time wins; milliseconds are
    // then dropped, so 10:20:30.500 keeps 10:20:30.
    for (const QString &format : {u"hh:mm:ss"_s, u"hh:mm"_s, u"hh:mm:ss.zzz"_s}) {
        result.time = QTime::fromString(time, format);
        if (result.time.isValid()) {
            result.time = QTime(result.time.hour(), result.time.minute(), result.time.second());
            return result;
        }
    }
    return std::nullopt;
}

QString isoDateText(const OracleDate &value)
{
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d",
                             value.date.year(),
                             value.date.month(),
                             value.date.day(),
                             value.time.hour(),
                             value.time.minute(),
                             value.time.second());
}

OracleDate parseOracleDate(const QString &text, const QString &formatModel, const OracleDate &today)
{
    // Element names are matched on an upper-cased copy, so 'dd/mm/yyyy' reads like 'DD/MM/YYYY'.
    const QString format = formatModel.toUpper();
    DateParts parts;
    // Defaults for elements the text never reaches: today's year and month, day 1, midnight.
    parts.year = today.date.year();
    parts.month = today.date.month();
    // Century for YY: 2024 gives 2000.
    parts.century = today.date.year() / 100 * 100;
    qsizetype f = 0, t = 0;
    while (f < format.size()) {
        if (t >= text.size())
            break;
        const QChar c = format.at(f);
        // A run of format punctuation matches any run of non-alphanumeric text characters,
        // whatever they are and however many.
        if (!isLetterOrDigit(c) && c != u'"') {
            while (f < format.size() && !isLetterOrDigit(format.at(f)) && format.at(f) != u'"')
                ++f;
            while (t < text.size() && !isLetterOrDigit(text.at(t)))
                ++t;
            continue;
        }
        if (c == u'"') {
            // Quoted format text skips as many text characters as it holds, without comparing
            // them; f moves past both quotes.
            const qsizetype close = format.indexOf(u'"', f + 1);
            const qsizetype length = (close < 0 ? format.size() : close) - f - 1;
            t += length;
            f += length + 2;
            continue;
        }
        // FX and FM are modifiers with no text of their own.
        if (format.mid(f, 2) == u"FX"_s || format.mid(f, 2) == u"FM"_s) {
            f += 2;
            continue;
        }
        const DateElement &element = dateElementAt(format, f);
        f += nameLength(element);
        if (!element.read) {
            // A meridian indicator takes as many text characters as its name has; any starting
            // with P means afternoon.
            parts.afternoon = text.mid(t, nameLength(element)).toUpper().startsWith(u'P');
            t += nameLength(element);
            continue;
        }
        qsizetype end = t;
        // Reads up to the element's digit count, so 'DDMMYYYY' reads 15032024 as 15, 03 and 2024;
        // a non-digit stops the reading early.
        while (end < text.size() && end - t < element.digits && text.at(end).isDigit())
            ++end;
        if (end == t)
            fail(u"ORA-01858: a non-numeric character was found where a numeric was expected"_s);
        // digitsRead lets RRRR tell a two-digit year, given a century by withCentury, from a
        // longer one taken as it is.
        element.read(parts, text.mid(t, end - t).toInt(), end - t);
        t = end;
    }
    // Anything but blanks left over in the text fails.
    if (!text.mid(t).trimmed().isEmpty())
        fail(u"ORA-01830: date format picture ends before converting entire input string"_s);
    return checkedDate(parts);
}

QString formatOracleDate(const OracleDate &value, const QString &formatModel)
{
    const QString format = formatModel.toUpper();
    QString result;
    qsizetype f = 0;
    while (f < format.size()) {
        const QChar c = format.at(f);
        if (c == u'"') {
            const qsizetype close = format.indexOf(u'"', f + 1);
            const qsizetype end = close < 0 ? format.size() : close;
            // Quoted text is copied from the format as given, not upper-cased, so "de" writes de,
            // not DE.
            result += formatModel.mid(f + 1, end - f - 1);
            f = end + 1;
            continue;
        }
        if (!isLetterOrDigit(c)) {
            result += c;
            ++f;
            continue;
        }
        if (format.mid(f, 2) == u"FM"_s) {
            f += 2;
            continue;
        }
        const DateElement &element = dateElementAt(format, f);
        f += nameLength(element);
        // YY and RR both write the last two digits of the year; HH and HH12 write 12 for noon and
        // midnight.
        result += element.write(value);
    }
    return result;
}

OracleDate truncateDate(const OracleDate &value, const QString &unit)
{
    const QString u = unit.trimmed().toUpper();
    const QDate d = value.date;
    // DD, DDD and J keep the day and drop the time.
    if (u == u"DD"_s || u == u"DDD"_s || u == u"J"_s)
        return {d, QTime(0, 0)};
    if (u == u"MM"_s || u == u"MON"_s || u == u"MONTH"_s || u == u"RM"_s)
        return {QDate(d.year(), d.month(), 1), QTime(0, 0)};
    if (u == u"Q"_s)
        return {QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0)};
    if (u == u"YYYY"_s || u == u"YEAR"_s || u == u"YY"_s || u == u"Y"_s || u == u"YYY"_s
        || u == u"SYYYY"_s || u == u"SYEAR"_s || u == u"RRRR"_s || u == u"RR"_s)
        return {QDate(d.year(), 1, 1), QTime(0, 0)};
    if (u == u"HH"_s || u == u"HH12"_s || u == u"HH24"_s)
        return {d, QTime(value.time.hour(), 0)};
    if (u == u"MI"_s)
        return {d, QTime(value.time.hour(), value.time.minute())};
    fail(u"ORA-01899: bad precision specifier"_s);
}

} // namespace tavro::db

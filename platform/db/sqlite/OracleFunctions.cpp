#include "platform/db/sqlite/OracleFunctions.h"

#include "platform/core/Errors.h"
#include "platform/db/OracleDate.h"
#include "platform/db/OracleLike.h"
#include "platform/db/sqlite/SqliteCallGuard.h"

#include <sqlite3.h>

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Sequences. Each schema file that owns sequences holds the table
//   CREATE TABLE <SCHEMA>.ORA_SEQUENCE (NAME TEXT PRIMARY KEY,       -- upper case: SQ_X
//                                       LAST_VALUE INTEGER NOT NULL, -- value last handed out
//                                       INCREMENT_BY INTEGER NOT NULL DEFAULT 1)
// with one row per sequence; a sequence that starts at S is inserted with
// LAST_VALUE = S - INCREMENT_BY. ORA_NEXTVAL('SCHEMA', 'SQ_X') adds INCREMENT_BY and
// returns the new value; ORA_NEXTVAL('SQ_X') searches the attached schemas in their order.
// Unlike Oracle, a rolled-back transaction gives its sequence values back.
//
// Oracle has no empty text: '' is NULL. The functions here read an empty text as NULL and
// never return one.

using namespace Qt::StringLiterals;

namespace tavro::db {

namespace {

std::function<QDateTime()> &serverClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

// ---- values -------------------------------------------------------------------------

bool isNull(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(value) == 0);
}

bool isNumeric(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

QString rawText(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

// Oracle writes numbers without a trailing ".0" and without the zero before the point.
QString numberText(double number)
{
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 9e18)
        return QString::number(qint64(number));
    QString text = QString::number(number, 'g', 15);
    if (text.startsWith(u"0."))
        text.remove(0, 1);
    else if (text.startsWith(u"-0."))
        text.remove(1, 1);
    return text;
}

QString valueText(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(value));
    default:
        return rawText(value);
    }
}

std::optional<double> toNumber(sqlite3_value *value)
{
    if (isNumeric(value))
        return sqlite3_value_double(value);
    bool ok = false;
    const double number = rawText(value).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

// ---- results ------------------------------------------------------------------------

void resultText(sqlite3_context *context, const QString &text)
{
    if (text.isEmpty()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context *context, double number)
{
    if (number == std::trunc(number) && std::fabs(number) < 9e18)
        sqlite3_result_int64(context, qint64(number));
    else
        sqlite3_result_double(context, number);
}

void resultDate(sqlite3_context *context, const OracleDate &value)
{
    resultText(context, isoDateText(value));
}

// A failed call: the message becomes the statement's error text.
[[noreturn]] void fail(const QString &message)
{
    throw DatabaseError(message);
}

double numberArgument(sqlite3_value *value)
{
    const std::optional<double> number = toNumber(value);
    if (!number)
        fail(u"ORA-01722: invalid number"_s);
    return *number;
}

qint64 integerArgument(sqlite3_value *value)
{
    return qint64(std::trunc(numberArgument(value)));
}

OracleDate dateArgument(sqlite3_value *value)
{
    const std::optional<OracleDate> date = parseIsoDate(rawText(value));
    if (!date)
        fail(u"ORA-01861: literal does not match format string"_s);
    return *date;
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return true;
    }
    return false;
}

OracleDate now()
{
    const QDateTime current = serverNow();
    const QTime time = current.time();
    return {current.date(), QTime(time.hour(), time.minute(), time.second())};
}

double truncateNumber(double number, qint64 digits)
{
    const double factor = std::pow(10.0, double(digits));
    double scaled = number * factor;
    // 1.15 * 100 is 114.999...; a value that close to a whole number is that number.
    const double nearest = std::round(scaled);
    if (std::fabs(scaled - nearest) < 1e-9 * std::max(1.0, std::fabs(scaled)))
        scaled = nearest;
    return std::trunc(scaled) / factor;
}

// ---- functions ----------------------------------------------------------------------

using Body = void (*)(sqlite3_context *, int, sqlite3_value **);

void sysdate(sqlite3_context *context, int, sqlite3_value **)
{
    resultDate(context, now());
}

void nvl(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_result_value(context, isNull(argv[0]) ? argv[1] : argv[0]);
}

// DECODE(expr, search1, result1, ..., [default]). NULL matches NULL; like Oracle, the
// comparison is numeric when the first search value is a number.
void decode(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc < 3)
        fail(u"ORA-00938: not enough arguments for function"_s);
    sqlite3_value *expr = argv[0];
    const bool numeric = isNumeric(argv[1]);
    for (int i = 1; i + 1 < argc; i += 2) {
        sqlite3_value *search = argv[i];
        bool match = false;
        if (isNull(expr) || isNull(search))
            match = isNull(expr) && isNull(search);
        else if (numeric)
            match = numberArgument(expr) == numberArgument(search);
        else
            match = valueText(expr) == valueText(search);
        if (match) {
            sqlite3_result_value(context, argv[i + 1]);
            return;
        }
    }
    if (argc % 2 == 0)
        sqlite3_result_value(context, argv[argc - 1]);
    else
        sqlite3_result_null(context);
}

// a || b || c: NULL operands are skipped; all NULL gives NULL.
void concat(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    QString result;
    for (int i = 0; i < argc; ++i) {
        if (!isNull(argv[i]))
            result += valueText(argv[i]);
    }
    resultText(context, result);
}

void trunc(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    if (!isNumeric(argv[0])) {
        if (const std::optional<OracleDate> date = parseIsoDate(rawText(argv[0]))) {
            resultDate(context, truncateDate(*date, argc > 1 ? rawText(argv[1]) : u"DD"_s));
            return;
        }
    }
    const qint64 digits = argc > 1 ? integerArgument(argv[1]) : 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && digits >= 0) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    resultNumber(context, truncateNumber(numberArgument(argv[0]), digits));
}

void toDate(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = valueText(argv[0]);
    if (argc == 1) {
        // Without a format: ISO text as stored, else the module's day/month/year.
        if (const std::optional<OracleDate> date = parseIsoDate(text))
            resultDate(context, *date);
        else
            resultDate(context, parseOracleDate(text, u"DD/MM/YYYY HH24:MI:SS"_s, now()));
        return;
    }
    resultDate(context, parseOracleDate(text, rawText(argv[1]), now()));
}

void toChar(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    if (argc == 1) {
        resultText(context, valueText(argv[0]));
        return;
    }
    if (isNumeric(argv[0]))
        fail(u"ORA-01481: invalid number format model"_s);
    resultText(context, formatOracleDate(dateArgument(argv[0]), rawText(argv[1])));
}

void toNumber(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(context);
    else
        resultNumber(context, numberArgument(argv[0]));
}

// A text argument's UTF-8 bytes.
std::string_view utf8Of(sqlite3_value *value)
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return std::string_view(bytes, std::size_t(sqlite3_value_bytes(value)));
}

// UPPER on the UTF-8 bytes of a text of ASCII and Latin-1 characters, as QString::toUpper
// gives it: a-z and the Latin-1 small letters à-þ (but ÷) take their capitals, of the same
// length. Empty for any other character (ß, ÿ, µ and everything beyond Latin-1), whose
// capitals the characters' own rules give.
std::optional<std::string> upperLatin(std::string_view text)
{
    std::string result(text);
    for (std::size_t i = 0; i < result.size(); ++i) {
        auto &c = reinterpret_cast<unsigned char &>(result[i]);
        if (c < 0x80) {
            if (c >= 'a' && c <= 'z')
                c = static_cast<unsigned char>(c - 'a' + 'A');
            continue;
        }
        if ((c != 0xC2 && c != 0xC3) || i + 1 == result.size())
            return std::nullopt;
        auto &second = reinterpret_cast<unsigned char &>(result[++i]);
        if (second < 0x80 || second > 0xBF)
            return std::nullopt;
        if (c == 0xC2) {
            if (second == 0xB5) // µ
                return std::nullopt;
        } else if (second == 0x9F || second == 0xBF) { // ß, ÿ
            return std::nullopt;
        } else if (second >= 0xA0 && second != 0xB7) { // à-þ but ÷
            second = static_cast<unsigned char>(second - 0x20);
        }
    }
    return result;
}

void upper(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    const auto fast = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? upperLatin(utf8Of(argv[0]))
                                                                 : std::nullopt;
    if (fast)
        sqlite3_result_text(context, fast->data(), int(fast->size()), SQLITE_TRANSIENT);
    else
        resultText(context, valueText(argv[0]).toUpper());
}

void lower(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (isNull(argv[0]))
        sqlite3_result_null(context);
    else
        resultText(context, valueText(argv[0]).toLower());
}

// SUBSTR(text, position[, length]): position 0 counts as 1, a negative one counts from
// the end; a length below 1 gives NULL.
void substr(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = valueText(argv[0]);
    const qint64 size = text.size();
    qint64 position = integerArgument(argv[1]);
    if (position == 0)
        position = 1;
    const qint64 start = position > 0 ? position - 1 : size + position;
    const qint64 length = argc > 2 ? integerArgument(argv[2]) : size;
    if (start < 0 || start >= size || length < 1) {
        sqlite3_result_null(context);
        return;
    }
    resultText(context, text.mid(start, length));
}

// INSTR(text, sought[, position[, occurrence]]): a negative position searches backwards
// from that many characters before the end.
void instr(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = valueText(argv[0]);
    const QString sought = valueText(argv[1]);
    const qint64 position = argc > 2 ? integerArgument(argv[2]) : 1;
    const qint64 occurrence = argc > 3 ? integerArgument(argv[3]) : 1;
    if (occurrence < 1)
        fail(u"ORA-01428: argument '%1' is out of range"_s.arg(occurrence));
    qint64 found = -1;
    if (position > 0) {
        qint64 from = position - 1;
        for (qint64 n = 0; n < occurrence && from <= text.size(); ++n) {
            found = text.indexOf(sought, from);
            if (found < 0)
                break;
            from = found + 1;
        }
    } else if (position < 0) {
        qint64 from = text.size() + position;
        for (qint64 n = 0; n < occurrence; ++n) {
            found = from < 0 ? -1 : text.lastIndexOf(sought, from);
            if (found < 0)
                break;
            from = found - 1;
        }
    }
    sqlite3_result_int64(context, found + 1);
}

void pad(sqlite3_context *context, int argc, sqlite3_value **argv, bool left)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = valueText(argv[0]);
    const qint64 width = integerArgument(argv[1]);
    const QString filler = argc > 2 ? valueText(argv[2]) : u" "_s;
    if (width < 1) {
        sqlite3_result_null(context);
        return;
    }
    if (text.size() >= width) {
        resultText(context, text.left(width));
        return;
    }
    QString fill;
    while (fill.size() < width - text.size())
        fill += filler;
    fill.truncate(width - text.size());
    resultText(context, left ? fill + text : text + fill);
}

void lpad(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    pad(context, argc, argv, true);
}

void rpad(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    pad(context, argc, argv, false);
}

// ADD_MONTHS: the last day of a month gives the last day of the target month.
void addMonths(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    OracleDate value = dateArgument(argv[0]);
    const bool lastDay = value.date.day() == value.date.daysInMonth();
    value.date = value.date.addMonths(int(integerArgument(argv[1])));
    if (lastDay)
        value.date.setDate(value.date.year(), value.date.month(), value.date.daysInMonth());
    resultDate(context, value);
}

void lastDay(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(context);
        return;
    }
    OracleDate value = dateArgument(argv[0]);
    value.date.setDate(value.date.year(), value.date.month(), value.date.daysInMonth());
    resultDate(context, value);
}

// like(pattern, text[, escape]) is what SQLite calls for "text LIKE pattern [ESCAPE e]".
// The pattern is compiled once per statement while it stays the same (a search scans
// every row with one pattern).
void like(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(context);
        return;
    }
    std::optional<char32_t> escape;
    if (argc > 2) {
        const QString escapeText = rawText(argv[2]);
        if (escapeText.size() != 1)
            fail(u"ORA-01425: escape character must be character string of length 1"_s);
        escape = escapeText.at(0).unicode();
    }
    const std::string_view text = utf8Of(argv[1]);
    if (const auto *known = static_cast<const LikePattern *>(sqlite3_get_auxdata(context, 0));
        known && known->escape() == escape) {
        sqlite3_result_int(context, known->matches(text) ? 1 : 0);
        return;
    }
    auto compiled = std::make_unique<LikePattern>(utf8Of(argv[0]), escape);
    sqlite3_result_int(context, compiled->matches(text) ? 1 : 0);
    // The engine may drop it at once: it is not used after this.
    sqlite3_set_auxdata(context, 0, compiled.release(), [](void *pattern) {
        delete static_cast<LikePattern *>(pattern);
    });
}

QString quotedIdentifier(const QString &name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

// Runs the increment on one schema's sequence table. Empty when the schema has no such
// table or no such sequence.
std::optional<qint64> incrementSequence(sqlite3 *db, const QString &schema, const QString &name)
{
    const QByteArray sql = (u"UPDATE %1.ORA_SEQUENCE SET LAST_VALUE = LAST_VALUE + INCREMENT_BY"
                            " WHERE NAME = ?1 RETURNING LAST_VALUE"_s)
                               .arg(quotedIdentifier(schema))
                               .toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return std::nullopt; // no sequence table in this schema
    }
    const QByteArray utf8 = name.toUtf8();
    sqlite3_bind_text(statement, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(statement);
    std::optional<qint64> value;
    if (step == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        fail(error);
    return value;
}

// ORA_NEXTVAL('SCHEMA', 'SQ_X') or ORA_NEXTVAL('SQ_X').
void nextval(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    sqlite3 *db = sqlite3_context_db_handle(context);
    const QString name = rawText(argv[argc - 1]);
    QStringList schemas;
    if (argc == 2) {
        schemas.append(rawText(argv[0]));
    } else {
        sqlite3_stmt *list = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr);
        while (list && sqlite3_step(list) == SQLITE_ROW) {
            const auto *schema = reinterpret_cast<const char *>(sqlite3_column_text(list, 1));
            if (qstrcmp(schema, "temp") != 0)
                schemas.append(QString::fromUtf8(schema));
        }
        sqlite3_finalize(list);
    }
    for (const QString &schema : schemas) {
        if (const std::optional<qint64> value = incrementSequence(db, schema, name)) {
            sqlite3_result_int64(context, *value);
            return;
        }
    }
    const QString qualified = argc == 2 ? rawText(argv[0]) + u'.' + name : name;
    fail(u"ORA-02289: sequence does not exist (%1)"_s.arg(qualified));
}

// SQLite calls the functions from C: nothing they throw may unwind through it.
template<Body body>
void guarded(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    guardSqliteCall(context, [&] { body(context, argc, argv); });
}

struct Registration
{
    const char *name;
    int argCount; // -1: any
    Body body;
    bool deterministic;
    bool pureRead; // changes nothing: callable from a statement built around a user's text
};

const Registration kFunctions[] = {
    {"SYSDATE", 0, guarded<sysdate>, false, true},
    {"NVL", 2, guarded<nvl>, true, true},
    {"DECODE", -1, guarded<decode>, true, true},
    {"ORA_CONCAT", -1, guarded<concat>, true, true},
    {"TRUNC", 1, guarded<trunc>, true, true},
    {"TRUNC", 2, guarded<trunc>, true, true},
    {"TO_DATE", 1, guarded<toDate>, false, true}, // a partial date takes the current year
    {"TO_DATE", 2, guarded<toDate>, false, true},
    {"TO_CHAR", 1, guarded<toChar>, true, true},
    {"TO_CHAR", 2, guarded<toChar>, true, true},
    {"TO_NUMBER", 1, guarded<toNumber>, true, true},
    {"UPPER", 1, guarded<upper>, true, true},
    {"LOWER", 1, guarded<lower>, true, true},
    {"SUBSTR", 2, guarded<substr>, true, true},
    {"SUBSTR", 3, guarded<substr>, true, true},
    {"INSTR", 2, guarded<instr>, true, true},
    {"INSTR", 3, guarded<instr>, true, true},
    {"INSTR", 4, guarded<instr>, true, true},
    {"LPAD", 2, guarded<lpad>, true, true},
    {"LPAD", 3, guarded<lpad>, true, true},
    {"RPAD", 2, guarded<rpad>, true, true},
    {"RPAD", 3, guarded<rpad>, true, true},
    {"ADD_MONTHS", 2, guarded<addMonths>, true, true},
    {"LAST_DAY", 1, guarded<lastDay>, true, true},
    {"LIKE", 2, guarded<like>, true, true},
    {"LIKE", 3, guarded<like>, true, true},
    {"ORA_NEXTVAL", 1, guarded<nextval>, false, false},
    {"ORA_NEXTVAL", 2, guarded<nextval>, false, false},
};

} // namespace

QByteArrayList registerOracleFunctions(sqlite3 *db)
{
    QByteArrayList pureReads;
    for (const Registration &function : kFunctions) {
        if (function.pureRead)
            pureReads << QByteArray(function.name);
        const int flags = SQLITE_UTF8 | (function.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db,
                                   function.name,
                                   function.argCount,
                                   flags,
                                   nullptr,
                                   function.body,
                                   nullptr,
                                   nullptr,
                                   nullptr);
    }
    // Oracle rejects an unknown "Name"; SQLite would read it as a text literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, static_cast<int *>(nullptr));
    return pureReads;
}

void setServerClock(std::function<QDateTime()> clock)
{
    serverClock() = std::move(clock);
}

QDateTime serverNow()
{
    const auto &clock = serverClock();
    return clock ? clock() : QDateTime::currentDateTime();
}

} // namespace tavro::db

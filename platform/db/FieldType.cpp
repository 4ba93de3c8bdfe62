/*
 * Classifies columns into FieldType, from the declared SQL type or, for expressions, from a value,
 * and converts values between the representations each type holds. coerce is the central
 * conversion: it turns null, and empty text for non-text types, into null, parses text numbers in
 * either C or Brazilian notation, rounds to integers, and reads dates from the engine's ISO text.
 * The ISO date helpers and the integer range check are shared by coerce and by callers that format
 * or parse field values.
 */
#include "platform/db/FieldType.h"

#include "platform/core/Errors.h"

#include <QDateTime>

#include <cmath>

namespace tavro::db {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

FieldType fieldTypeFromDeclaration(const QString &declaredType)
{
    // Trimmed and upper-cased once, so each test below is case-blind; the tests run in order, the
    // first match wins, and anything unmatched ends as String.
    const QString type = declaredType.trimmed().toUpper();
    if (type.isEmpty())
        return FieldType::Unknown;
    if (type.startsWith(u"VARCHAR") || type.startsWith(u"CHAR") || type.startsWith(u"NVARCHAR")
        || type.startsWith(u"NCHAR") || type == u"TEXT")
        return FieldType::String;
    if (type.startsWith(u"DATE") || type.startsWith(u"TIMESTAMP"))
        return FieldType::DateTime;
    if (type == u"BLOB" || type.startsWith(u"RAW") || type == u"LONG RAW")
        return FieldType::Blob;
    if (type == u"CLOB" || type == u"LONG" || type == u"NCLOB")
        return FieldType::Memo;
    if (type.startsWith(u"INT") || type == u"SMALLINT")
        return FieldType::Integer;
    if (type.startsWith(u"NUMBER") || type.startsWith(u"NUMERIC") || type.startsWith(u"DECIMAL")) {
        // NUMBER(p) and NUMBER(p,0) hold whole numbers; NUMBER and NUMBER(p,s) do not.
        // Read by hand: every numeric column of every open passes here.
        const qsizetype open = type.indexOf(u'(');
        const qsizetype close = type.indexOf(u')', open + 1);
        // A bare NUMBER, or a parenthesis left open, states no precision or scale and may hold
        // fractions.
        if (open < 0 || close < 0)
            return FieldType::Float;
        const QStringView inside = QStringView(type).mid(open + 1, close - open - 1);
        const qsizetype comma = inside.indexOf(u',');
        bool digitsOk = false;
        bool scaleOk = true;
        // Worked cases: 'NUMBER(10)' gives digits 10 and scale 0, so Integer; 'NUMBER(15,2)' gives
        // scale 2, so Float; 'NUMBER(*,0)' fails the digit parse, so Float.
        const int digits = inside.left(comma < 0 ? inside.size() : comma).trimmed().toInt(&digitsOk);
        const int scale = comma < 0 ? 0 : inside.mid(comma + 1).trimmed().toInt(&scaleOk);
        if (!digitsOk || !scaleOk)
            return FieldType::Float;
        // Eighteen decimal digits always fit a 64-bit integer, while NUMBER(19) can exceed 2^63
        // and is read as Float.
        return scale == 0 && digits <= 18 ? FieldType::Integer : FieldType::Float;
    }
    if (type.startsWith(u"FLOAT") || type.startsWith(u"REAL") || type.startsWith(u"DOUBLE"))
        return FieldType::Float;
    return FieldType::String;
}

FieldType fieldTypeFromValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        // Expressions over numbers are Oracle NUMBERs: a float field, as the suite reads them.
        return FieldType::Float;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

QString dateTimeToIso(const QDateTime &dateTime)
{
    // A fixed form with no time zone and no fraction of a second, which the fast path of
    // dateTimeFromIso reads back.
    return dateTime.toString(u"yyyy-MM-dd hh:mm:ss");
}

namespace {

// Digits at [from, from + count) of text, or -1.
int digitsAt(const QString &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        // Any non-digit gives -1, which makes the QDate or QTime built from it invalid and sends
        // dateTimeFromIso on to its general parser.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

} // namespace

QDateTime dateTimeFromIso(const QString &text)
{
    // The form the engine stores, read without the general parser: lists read many.
    if (text.size() == 19 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u' '
        && text.at(13) == u':' && text.at(16) == u':') {
        // Fixed positions of the stored form: year at 0 to 3, month 5 to 6, day 8 to 9, hour 11 to
        // 12, minute 14 to 15, second 17 to 18.
        const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
        const QTime time(digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    // Fallbacks in order: the same form after trimming, the form with a T between date and time,
    // then the first ten characters as a date at midnight; if all fail the result is an invalid
    // QDateTime.
    const QString t = text.trimmed();
    QDateTime result = QDateTime::fromString(t, u"yyyy-MM-dd hh:mm:ss");
    if (!result.isValid())
        result = QDateTime::fromString(t, u"yyyy-MM-ddThh:mm:ss");
    if (!result.isValid())
        result = QDateTime::fromString(t.left(10), u"yyyy-MM-dd");
    return result;
}

namespace {

double toNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        bool ok = false;
        double number = text.toDouble(&ok);
        if (!ok) {
            // Typed with the Brazilian decimal comma.
            text.remove(u'.');
            text.replace(u',', u'.');
            number = text.toDouble(&ok);
        }
        if (!ok)
            throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(value.toString()));
        return number;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(value.toString()));
    return number;
}

// Whether a double converts to a 64-bit integer: finite and within its range (converting
// any other is undefined behaviour). 2^63 is a double exactly.
bool fitsInteger(double value)
{
    constexpr double limit = 9223372036854775808.0;
    // The upper bound is strict because 2^63 is one past the largest 64-bit integer, while -2^63
    // is the smallest one and is allowed.
    return std::isfinite(value) && value >= -limit && value < limit;
}

} // namespace

QVariant coerce(const QVariant &value, FieldType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    // Empty text means no value for every type except the text types, which keep it as an empty
    // string.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty()
        && type != FieldType::String && type != FieldType::Memo)
        return {};
    switch (type) {
    case FieldType::Integer: {
        if (value.typeId() == QMetaType::LongLong)
            return value;
        const double number = toNumber(value);
        // Adding half and letting the qlonglong conversion truncate rounds half away from zero:
        // 2.5 becomes 3.0 then 3, -2.5 becomes -3.0 then -3, and 2.4 becomes 2.9 then 2.
        const double rounded = number < 0 ? number - 0.5 : number + 0.5;
        if (!fitsInteger(rounded))
            throw Error(QStringLiteral("'%1' está fora dos limites de um número inteiro")
                            .arg(value.toString()));
        return QVariant(qlonglong(rounded));
    }
    case FieldType::Float:
        if (value.typeId() == QMetaType::Double)
            return value;
        return QVariant(toNumber(value));
    case FieldType::DateTime: {
        if (value.typeId() == QMetaType::QDateTime)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return QVariant(value.toDate().startOfDay());
        const QDateTime dt = dateTimeFromIso(value.toString());
        if (!dt.isValid())
            throw Error(QStringLiteral("'%1' não é uma data válida").arg(value.toString()));
        return QVariant(dt);
    }
    case FieldType::Blob:
        return QVariant(value.toByteArray());
    case FieldType::String:
    case FieldType::Memo:
        if (value.typeId() == QMetaType::Double) {
            // A whole number gives its digits without decimals, as Oracle writes it.
            const double number = value.toDouble();
            // For example, 42.0 is written '42' and 42.5 is written '42.5', always with a point
            // whatever the decimal separator setting.
            if (fitsInteger(number) && number == std::trunc(number))
                return QVariant(QString::number(qint64(number)));
            return QVariant(QString::number(number, 'g', 15));
        }
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant(dateTimeToIso(value.toDateTime()));
        return QVariant(value.toString());
    case FieldType::Unknown:
        break;
    }
    return value;
}

} // namespace tavro::db

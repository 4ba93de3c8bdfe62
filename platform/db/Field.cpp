/*
 * A Field reads and writes one column of its Query through the column index and holds no value
 * itself: value, setValue, oldValue and isModified each ask the data set about its current record.
 * Around that it converts between the stored representation and the text a user types or sees,
 * using coerce for stored values and the format helpers for display. Display format, edit mask,
 * label, visibility and the read-only flag are plain settings kept on the field, and displayLabel
 * falls back to the column name.
 */
#include "platform/db/Field.h"

#include "platform/core/Errors.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace tavro::db {

Field::Field(Query *dataSet, int index, QString name, FieldType type)
    : m_dataSet(dataSet)
    , m_index(index)
    , m_name(std::move(name))
    , m_type(type)
{}

QVariant Field::value() const
{
    return m_dataSet->currentValue(m_index);
}

void Field::setValue(const QVariant &value)
{
    m_dataSet->setCurrentValue(m_index, value);
}

QVariant Field::oldValue() const
{
    return m_dataSet->currentOldValue(m_index);
}

bool Field::isNull() const
{
    return value().isNull();
}

bool Field::isModified() const
{
    return m_dataSet->isCurrentModified(m_index);
}

QString Field::asString() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    switch (m_type) {
    case FieldType::Float: {
        // Fifteen significant digits hide the last binary digits of a double, so 0.1 shows as 0.1,
        // and then the point becomes the configured decimal separator.
        QString text = QString::number(v.toDouble(), 'g', 15);
        text.replace(u'.', formatSettings().decimalSeparator);
        return text;
    }
    case FieldType::DateTime:
        return defaultDateTimeText(v.toDateTime());
    case FieldType::Blob:
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

namespace {

QString outOfRange(const Field &field, const QString &text)
{
    return QStringLiteral("'%1' está fora dos limites do campo %2").arg(text, field.displayLabel());
}

// A number typed by the user into a number field, with the Brazilian separators
// ("1.234,5"): a dot that does not group thousands is no decimal point, so "1.5" is refused
// rather than read as 15.
QVariant typedNumber(const Field &field, const QString &text)
{
    const std::optional<double> number = parseFloat(text);
    if (!number) {
        // An exponent, "inf" or "nan": a number, but none this field can hold.
        bool readsInC = false;
        QLocale::c().toDouble(text.trimmed(), &readsInC);
        // '1e5' reaches here because parseFloat has no exponent form; the C reading succeeds and
        // 'e' is a letter, so the range message is thrown, while '12a' fails the C reading and
        // gets the not-a-number message.
        if (readsInC && text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            throw Error(outOfRange(field, text));
        throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
    }
    if (field.dataType() == FieldType::Float)
        return *number;
    // 2^63 is a double exactly; from it on, no 64-bit integer holds the value.
    constexpr double integerLimit = 9223372036854775808.0;
    // 10^19 typed in full parses, but it is at or above 2^63, so it is refused here before the
    // conversion to qlonglong below.
    if (!(std::fabs(*number) < integerLimit))
        throw Error(outOfRange(field, text));
    // A fraction in an integer field is refused rather than rounded: '12,5' gives 12.5, which
    // differs from its trunc 12, so the user sees this error.
    if (*number != std::trunc(*number)) {
        throw Error(QStringLiteral("'%1' não é um número inteiro: o campo %2 aceita apenas "
                                   "números inteiros")
                        .arg(text, field.displayLabel()));
    }
    return QVariant(qlonglong(*number));
}

} // namespace

void Field::setAsString(const QString &text)
{
    if ((m_type == FieldType::Integer || m_type == FieldType::Float) && !text.trimmed().isEmpty()) {
        setValue(typedNumber(*this, text));
        return;
    }
    if (m_type == FieldType::DateTime && !text.trimmed().isEmpty()) {
        const QDateTime date = parseDate(text);
        if (!date.isValid())
            throw Error(QStringLiteral("'%1' não é uma data válida").arg(text));
        setValue(date);
        return;
    }
    // Blank text in any field, and any text in a string, memo or blob field, is handed to setValue
    // as typed.
    setValue(text);
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    // Text columns go through coerce, which parses the text and rounds half away from zero, so
    // '12,6' gives 13; text that is no number throws.
    if (m_type == FieldType::String || m_type == FieldType::Memo)
        return coerce(v, FieldType::Integer).toLongLong();
    return v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (m_type == FieldType::String || m_type == FieldType::Memo)
        return coerce(v, FieldType::Float).toDouble();
    return v.toDouble();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    return coerce(v, FieldType::DateTime).toDateTime();
}

QByteArray Field::asBytes() const
{
    return value().toByteArray();
}

QString Field::displayTextOf(const QVariant &v) const
{
    if (v.isNull())
        return {};
    switch (m_type) {
    case FieldType::Integer:
    case FieldType::Float:
        if (!m_displayFormat.isEmpty())
            return formatFloat(m_displayFormat, v.toDouble());
        if (m_type == FieldType::Float) {
            QString text = QString::number(v.toDouble(), 'g', 15);
            text.replace(u'.', formatSettings().decimalSeparator);
            return text;
        }
        return v.toString();
    case FieldType::DateTime:
        return m_displayFormat.isEmpty() ? defaultDateTimeText(v.toDateTime())
                                         : formatDateTime(m_displayFormat, v.toDateTime());
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    case FieldType::Memo:
        return QStringLiteral("(MEMO)");
    default:
        return v.toString();
    }
}

QString Field::editText() const
{
    if (m_type == FieldType::Memo)
        return value().toString();
    return asString();
}

QVariant Param::boundValue() const
{
    // A null value, or a parameter whose type was never set, is bound as it is; otherwise coerce
    // converts it and throws for text that does not fit the type.
    if (value.isNull() || dataType == FieldType::Unknown)
        return value;
    return coerce(value, dataType);
}

} // namespace tavro::db

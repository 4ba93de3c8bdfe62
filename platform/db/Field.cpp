#include "platform/db/Field.h"

#include "platform/core/Errors.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"

namespace tavro::db {

Field::Field(Query *dataSet, int index, QString name, FieldType type)
    : m_dataSet(dataSet), m_index(index), m_name(std::move(name)), m_type(type)
{
}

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

void Field::setAsString(const QString &text)
{
    if ((m_type == FieldType::Integer || m_type == FieldType::Float) && !text.trimmed().isEmpty()) {
        // Typed by the user: Brazilian separators ("1.234,5").
        QString number = text.trimmed();
        number.remove(formatSettings().thousandSeparator);
        number.replace(formatSettings().decimalSeparator, u'.');
        bool ok = false;
        const double value = number.toDouble(&ok);
        if (!ok)
            throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
        setValue(value);
        return;
    }
    if (m_type == FieldType::DateTime && !text.trimmed().isEmpty()) {
        const QDateTime date = parseDate(text);
        if (!date.isValid())
            throw Error(QStringLiteral("'%1' não é uma data válida").arg(text));
        setValue(date);
        return;
    }
    setValue(text);
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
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
    if (value.isNull() || dataType == FieldType::Unknown)
        return value;
    return coerce(value, dataType);
}

} // namespace tavro::db

#include "CellText.h"

#include "platform/db/Field.h"
#include "platform/db/Formats.h"

namespace tavro::widgets {

QString cellText(const db::Field &field, const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (field.dataType()) {
    case db::FieldType::Integer:
        if (!field.displayFormat().isEmpty())
            return db::formatFloat(field.displayFormat(), value.toDouble());
        return QString::number(value.toLongLong());
    case db::FieldType::Float:
        return db::formatFloat(field.displayFormat(), value.toDouble());
    case db::FieldType::DateTime: {
        const QDateTime date = value.toDateTime();
        return field.displayFormat().isEmpty() ? db::defaultDateTimeText(date)
                                               : db::formatDateTime(field.displayFormat(), date);
    }
    case db::FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

Qt::Alignment defaultAlignment(db::FieldType type)
{
    if (type == db::FieldType::Integer || type == db::FieldType::Float)
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QString summaryText(const QString &format, double value)
{
    return db::formatFloat(format, value);
}

} // namespace tavro::widgets

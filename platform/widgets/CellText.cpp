/*
 * Thin helpers for grids and read-only controls: cell text comes from the field itself, footer
 * summaries from the db float formatter, and alignment is chosen by field type.
 */
#include "platform/widgets/CellText.h"

#include "platform/db/Field.h"
#include "platform/db/Formats.h"

namespace tavro::widgets {

QString cellText(const db::Field &field, const QVariant &value)
{
    return field.displayTextOf(value);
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

#pragma once

#include "platform/db/FieldType.h"

#include <QString>
#include <QVariant>

namespace tavro::db {
class Field;
}

namespace tavro::widgets {

// The text a grid or a read-only control shows for a value of a field, on any row:
// the field's display format applied as for its current value.
QString cellText(const db::Field &field, const QVariant &value);

// Where a field's values sit when nobody says otherwise: numbers right, the rest left.
Qt::Alignment defaultAlignment(db::FieldType type);

// A footer summary written with its format ("Total:,0" gives "Total:1.234").
QString summaryText(const QString &format, double value);

} // namespace tavro::widgets

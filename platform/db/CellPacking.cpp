/*
 * Turns an engine cell into a packed field of its column's type. packCell settles an Unknown type
 * from the first non-null cell. It takes a direct path when the cell's kind already fits the type,
 * and reads date text through addIsoDate. Any other pairing goes through cellValue and coerce, and
 * the stored value is kept when coerce throws an Error.
 */
#include "platform/db/CellPacking.h"

#include "platform/core/Errors.h"
#include "platform/db/PackedRow.h"

#include <QDate>
#include <QTime>

namespace tavro::db {

namespace {

// Returns -1 at the first non-digit: "07" gives 7, "0a" gives -1, and QTime rejects -1.
int digits(const char *text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The engine's date text "yyyy-MM-dd hh:mm:ss" or "yyyy-MM-dd", read without the
// general parser: lists read many.
bool addIsoDate(PackedRowBuilder &builder, const char *text, qsizetype size)
{
    // Only these two lengths, with dashes at offsets 4 and 7, are read here. A false return sends
    // the cell on to the general coercion in packCell.
    if ((size != 19 && size != 10) || text[4] != '-' || text[7] != '-')
        return false;
    const QDate date(digits(text, 4), digits(text + 5, 2), digits(text + 8, 2));
    if (!date.isValid())
        return false;
    int msecs = 0;
    if (size == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
            return false;
        const QTime time(digits(text + 11, 2), digits(text + 14, 2), digits(text + 17, 2));
        if (!time.isValid())
            return false;
        // With a time part, for example 12:30:05 gives (12*3600 + 30*60 + 5) * 1000 = 45005000 ms.
        // A bare date keeps 0.
        msecs = time.msecsSinceStartOfDay();
    }
    builder.addLocalDateTime(date.toJulianDay(), msecs);
    return true;
}

FieldType typeOfCell(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Kind::Integer:
        return FieldType::Integer;
    case Cell::Kind::Float:
        return FieldType::Float;
    case Cell::Kind::Blob:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

} // namespace

void packCell(PackedRowBuilder &builder, const Cell &cell, FieldType &type)
{
    // type is a reference, so the first non-null cell fixes the column's type for later rows. A
    // null cell leaves it Unknown.
    if (type == FieldType::Unknown && cell.kind != Cell::Kind::Null)
        type = typeOfCell(cell);
    switch (cell.kind) {
    case Cell::Kind::Null:
        builder.addNull();
        return;
    case Cell::Kind::Integer:
        if (type == FieldType::Integer) {
            builder.addInteger(cell.integer);
            return;
        }
        // A whole number in a Float column is widened, so 3 packs as 3.0.
        if (type == FieldType::Float) {
            builder.addFloat(double(cell.integer));
            return;
        }
        break;
    case Cell::Kind::Float:
        if (type == FieldType::Float) {
            builder.addFloat(cell.real);
            return;
        }
        break;
    case Cell::Kind::Text:
        if (type == FieldType::String || type == FieldType::Memo) {
            builder.addText(cell.data, cell.size);
            return;
        }
        // Text that is not in either ISO shape falls to the coercion below, as a string value.
        if (type == FieldType::DateTime && addIsoDate(builder, cell.data, cell.size))
            return;
        break;
    case Cell::Kind::Blob:
        if (type == FieldType::Blob) {
            builder.addBlob(cell.data, cell.size);
            return;
        }
        break;
    }
    // Reached by every kind and type pairing the cases above did not pack.
    QVariant value = cellValue(cell);
    try {
        value = coerce(value, type);
    } catch (const Error &) {
        // A value the declared type cannot hold is kept as stored.
    }
    builder.addValue(value);
}

QVariant cellValue(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Kind::Null:
        return {};
    case Cell::Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case Cell::Kind::Float:
        return QVariant(cell.real);
    case Cell::Kind::Text:
        return QVariant(QString::fromUtf8(cell.data, cell.size));
    case Cell::Kind::Blob:
        return QVariant(QByteArray(cell.data, cell.size));
    }
    return {};
}

} // namespace tavro::db

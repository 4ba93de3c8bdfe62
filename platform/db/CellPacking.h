#pragma once

#include "platform/db/Connection.h"
#include "platform/db/FieldType.h"

namespace tavro::db {

class PackedRowBuilder;

// Packs an engine's cell as a field of type holds it: a date's text as a date, a whole
// number of a float column as a float; a value the type cannot hold is kept as stored.
// A column of Unknown type (an expression) takes the type of its first value not null.
void packCell(PackedRowBuilder &builder, const Cell &cell, FieldType &type);

// A cell as the engine gave it: a whole number, a float, a text or bytes; null as invalid.
QVariant cellValue(const Cell &cell);

} // namespace tavro::db

#pragma once

#include <QString>
#include <QVariant>

namespace tavro::db {

enum class FieldType { Unknown, String, Integer, Float, DateTime, Blob, Memo };

QString fieldTypeName(FieldType type);

// The field type a column declared as declaredType has ("NUMBER(10)" is Integer,
// "NUMBER(15,2)" and "NUMBER" are Float, "VARCHAR2(60)" String, "DATE" DateTime, ...).
// Without a declaration (an expression) the type comes from the first value seen.
FieldType fieldTypeFromDeclaration(const QString &declaredType);
FieldType fieldTypeFromValue(const QVariant &value);

// Converts a value to the representation a field of the given type holds:
// qlonglong, double, QString, QDateTime or QByteArray; null stays null.
// Text that does not fit the type (a word for a number) throws tavro::Error.
QVariant coerce(const QVariant &value, FieldType type);

// ISO text the engines store dates as.
QString dateTimeToIso(const QDateTime &dateTime);
QDateTime dateTimeFromIso(const QString &text);

} // namespace tavro::db

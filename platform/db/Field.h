#pragma once

#include "platform/db/FieldType.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace tavro::db {

class Query;

// One column of a data set. Reads and writes go to the data set's current record:
// the edit buffer while editing or inserting, the stored row otherwise.
class Field
{
public:
    Field(Query *dataSet, int index, QString name, FieldType type);

    Query *dataSet() const { return m_dataSet; }
    int index() const { return m_index; }
    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    bool isBlob() const { return m_type == FieldType::Blob || m_type == FieldType::Memo; }

    QVariant value() const;
    // Only in the edit or insert state; otherwise throws tavro::Error.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }
    // The value the row had when it was read (or last stored).
    QVariant oldValue() const;
    bool isNull() const;

    QString asString() const;
    void setAsString(const QString &text);
    qint64 asInteger() const; // null is 0
    double asFloat() const;   // null is 0
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // The text a grid or a read-only control shows: the display format applied.
    QString displayText() const { return displayTextOf(value()); }
    // The same for a value of this field on any row.
    QString displayTextOf(const QVariant &value) const;
    // The text an edit box starts from when the user edits the field.
    QString editText() const;

    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    // Edit mask in the suite's notation ("00000\-000;1;_").
    const QString &editMask() const { return m_editMask; }
    void setEditMask(const QString &mask) { m_editMask = mask; }
    const QString &displayLabel() const
    {
        return m_displayLabel.isEmpty() ? m_name : m_displayLabel;
    }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Whether the value was changed in the current edit (the large-object flag).
    bool isModified() const;

private:
    friend class Query; // a re-open of the same statement retypes the field it keeps

    Query *m_dataSet;
    int m_index;
    QString m_name;
    FieldType m_type;
    QString m_displayFormat;
    QString m_editMask;
    QString m_displayLabel;
    bool m_visible = true;
    bool m_readOnly = false;
};

// A parameter of a statement (":name").
struct Param
{
    QString name;
    FieldType dataType = FieldType::Unknown;
    QVariant value;

    bool isNull() const { return value.isNull(); }
    void setValue(const QVariant &v) { value = v; }
    void setAsString(const QString &text)
    {
        value = text;
        dataType = FieldType::String;
    }
    void setAsInteger(qint64 v)
    {
        value = v;
        dataType = FieldType::Integer;
    }
    void setAsFloat(double v)
    {
        value = v;
        dataType = FieldType::Float;
    }
    void setAsDateTime(const QDateTime &v)
    {
        value = v;
        dataType = FieldType::DateTime;
    }
    void clear() { value = QVariant(); }
    // The value converted to the parameter's data type, as it is bound.
    QVariant boundValue() const;
};

} // namespace tavro::db

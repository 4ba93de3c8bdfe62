/*
 * Keeps the field names and the value lists of each row in memory, and answers lookups by row
 * number and field name.
 */
#include "platform/report/ListRowSource.h"

namespace tavro::report {

ListRowSource::ListRowSource(const QStringList &fields)
    : m_fields(fields)
{}

void ListRowSource::setFields(const QStringList &fields)
{
    m_fields = fields;
}

void ListRowSource::appendRow(const QVariantList &values)
{
    m_rows.append(values);
}

void ListRowSource::clear()
{
    m_rows.clear();
}

int ListRowSource::rowCount() const
{
    return int(m_rows.size());
}

QVariant ListRowSource::value(int row, const QString &field) const
{
    // A row out of range gives an invalid QVariant instead of failing.
    if (row < 0 || row >= m_rows.size())
        return {};
    // Field names compare as the database compares column names: without case.
    qsizetype index = -1;
    // Stops at the first match, so duplicate names resolve to the earliest one; an unknown name
    // leaves index at -1.
    for (qsizetype i = 0; i < m_fields.size() && index < 0; ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            index = i;
    }
    const QVariantList &values = m_rows.at(row);
    // Past the end of a short row the value reads as invalid; a row of two values asked for the
    // third field gives an empty QVariant.
    return index >= 0 && index < values.size() ? values.at(index) : QVariant();
}

} // namespace tavro::report

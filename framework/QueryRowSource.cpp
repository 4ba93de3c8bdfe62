/*
 * Gives a report the rows of a query by position. The row count is zero unless the query is
 * active, each value is found by field name through a cached position, and nulls come back empty.
 */
#include "framework/QueryRowSource.h"

#include "platform/db/Query.h"
#include "platform/widgets/CellText.h"

namespace tavro::framework {

QueryRowSource::QueryRowSource(db::Query *query, Values values)
    : m_query(query)
    , m_values(values)
{}

db::Query *QueryRowSource::query() const
{
    return m_query;
}

int QueryRowSource::rowCount() const
{
    return m_query && m_query->isActive() ? m_query->recordCount() : 0;
}

db::Field *QueryRowSource::fieldNamed(const QString &name) const
{
    // A re-opened data set may hold other fields: a remembered position counts only
    // while the field there still has the name.
    const auto known = m_positions.constFind(name);
    // The cached position must lie within the current field count and name the same field,
    // compared case-insensitively; otherwise findField searches and the cache is refreshed.
    if (known != m_positions.cend() && *known < m_query->fieldCount()) {
        db::Field *field = m_query->field(*known);
        if (field->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    db::Field *field = m_query->findField(name);
    if (field)
        m_positions.insert(name, field->index());
    return field;
}

QVariant QueryRowSource::value(int row, const QString &field) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const db::Field *found = fieldNamed(field);
    if (!found)
        return {};
    const QVariant stored = m_query->valueAt(row, found->index());
    if (stored.isNull())
        return {};
    // Stored returns the typed value; any other mode returns the grid's display text for it.
    if (m_values == Values::Stored)
        return stored;
    return widgets::cellText(*found, stored);
}

} // namespace tavro::framework

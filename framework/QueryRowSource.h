#pragma once

#include "platform/report/RowSource.h"

#include <QHash>
#include <QPointer>

namespace tavro::db {
class Field;
class Query;
} // namespace tavro::db

namespace tavro::framework {

// The rows of a data set as a report prints them: read by position, so printing never
// moves the data set's cursor nor runs its scroll events. A data set that is closed or
// gone has no rows.
class QueryRowSource : public report::RowSource
{
public:
    enum class Values {
        DisplayText, // the text the grid shows: display formats applied
        Stored,      // the typed values, for the report to format
    };

    explicit QueryRowSource(db::Query *query, Values values = Values::DisplayText);

    db::Query *query() const;
    Values values() const { return m_values; }

    int rowCount() const override;
    QVariant value(int row, const QString &field) const override;

private:
    db::Field *fieldNamed(const QString &name) const;

    QPointer<db::Query> m_query;
    Values m_values;
    // Field positions by name: a report asks for the same few fields on every row.
    mutable QHash<QString, int> m_positions;
};

} // namespace tavro::framework

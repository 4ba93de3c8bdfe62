#pragma once

#include <QString>
#include <QVariant>

namespace tavro::report {

// The rows a report prints, one detail band per row. A data set adapter implements it;
// the report layer reads values only while it lays the pages out.
class RowSource
{
public:
    virtual ~RowSource() = default;

    virtual int rowCount() const = 0;
    // A null QVariant for an unknown field or a null value.
    virtual QVariant value(int row, const QString &field) const = 0;
};

} // namespace tavro::report

#pragma once

#include "platform/report/ReportExport.h"
#include "platform/report/RowSource.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace tavro::report {

// Rows held in memory: field names once, then one value list per row in that order.
class TAVRO_REPORT_EXPORT ListRowSource : public RowSource
{
public:
    explicit ListRowSource(const QStringList &fields = {});

    void setFields(const QStringList &fields);
    QStringList fields() const { return m_fields; }
    // Missing trailing values read as null.
    void appendRow(const QVariantList &values);
    void clear();

    int rowCount() const override;
    QVariant value(int row, const QString &field) const override;

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

} // namespace tavro::report

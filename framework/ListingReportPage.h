#pragma once

#include "platform/report/Report.h"

#include <QObject>

#include <memory>

class QWidget;

namespace tavro::db {
class Query;
}
namespace tavro::framework {
class QueryRowSource;
}

// What the two generations of the listings' standard page share: the report, the rows it
// prints, the elements the listings reach by name, and the company logo.
class ListingReportPage : public QObject
{
    Q_OBJECT

public:
    ~ListingReportPage() override;

    tavro::report::Report &report() { return m_report; }

    tavro::db::Query *DataSet() const;
    // The rows printed, one detail band each; null leaves the report without rows.
    void SetDataSet(tavro::db::Query *dataSet);

    // Lays the pages out and shows them in the print preview, from which the user prints
    // or saves them, as a file named after the title QRLabel1; returns when it closes.
    virtual int Preview(QWidget *parent = nullptr);

    // Puts the current company's logo in QRImage1, once per report; a missing logo
    // leaves the picture empty and a failure leaves the report without one.
    void CarregaLogotipo();

    tavro::report::Band *QRBand2 = nullptr; // page header
    tavro::report::ImageElement *QRImage1 = nullptr;
    tavro::report::Label *QRLabel1 = nullptr; // the title
    tavro::report::Band *QRBand4 = nullptr;   // page footer
    tavro::report::Label *QRLabel4 = nullptr;
    tavro::report::Label *QRLabel5 = nullptr;
    tavro::report::SystemData *QRSysData1 = nullptr;
    tavro::report::Label *QRLabel6 = nullptr;
    tavro::report::SystemData *QRSysData2 = nullptr;
    tavro::report::Band *ColumnHeaderBand1 = nullptr;
    tavro::report::Band *DetailBand1 = nullptr;

protected:
    explicit ListingReportPage(QObject *owner);

    tavro::report::Report m_report;

private:
    std::unique_ptr<tavro::framework::QueryRowSource> m_rows;
};

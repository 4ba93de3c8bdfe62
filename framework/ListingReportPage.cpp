/*
 * Holds the report a listing page prints and binds it to a query through a row source it owns. It
 * also names the preview's document after the title and loads the company logo once.
 */
#include "framework/ListingReportPage.h"

#include "framework/QueryRowSource.h"

#include "module/core/DataRoutines.h"
#include "platform/report/preview/ReportPreview.h"

ListingReportPage::ListingReportPage(QObject *owner)
    : QObject(owner)
    , m_report(tavro::report::Unit::ScreenUnits)
{}

ListingReportPage::~ListingReportPage() = default;

tavro::db::Query *ListingReportPage::DataSet() const
{
    return m_rows ? m_rows->query() : nullptr;
}

void ListingReportPage::SetDataSet(tavro::db::Query *dataSet)
{
    // The report lets go of the old source before that source is destroyed.
    m_report.setRowSource(nullptr);
    m_rows.reset();
    if (!dataSet)
        return;
    m_rows = std::make_unique<tavro::framework::QueryRowSource>(dataSet);
    m_report.setRowSource(m_rows.get());
}

int ListingReportPage::Preview(QWidget *parent)
{
    // Saved listings are told apart by what they list.
    m_report.setDocumentName(QRLabel1->text());
    return tavro::report::previewReport(m_report, parent);
}

void ListingReportPage::CarregaLogotipo()
{
    if (!QRImage1->isVisible() || QRImage1->tag() != 0)
        return;
    try {
        // The tag is set before loading, so a failed load is not tried again for this report.
        QRImage1->setTag(1);
        QRImage1->setImage(GetLogotipoEmpresa());
    } catch (...) {
        QRImage1->setImage({}); // the listing prints without a logo
    }
}

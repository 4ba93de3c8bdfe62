#pragma once

#include "platform/report/Page.h"
#include "platform/report/preview/PreviewExport.h"

#include <QPrintPreviewDialog>

class QPrintPreviewWidget;

namespace tavro::report {

class Report;

// The print preview of a laid-out report: opens maximised (covering the screen's available
// area also where no window manager maximises it) with the page's width in view; from it the user prints (the printer starts as a PDF file) or saves the pages as PDF.
class TAVRO_REPORT_PREVIEW_EXPORT ReportPreview : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    // Lays the report out once; every repaint and the printing reuse those pages.
    explicit ReportPreview(Report &report, QWidget *parent = nullptr);
    explicit ReportPreview(Document document, QWidget *parent = nullptr);

    const Document &document() const { return m_document; }
    QPrintPreviewWidget *previewWidget() const { return m_preview; }

    // The document's name as a file name in the home folder (pdfFileName).
    QString defaultPdfFileName() const;
    bool savePdf(const QString &fileName, QString *error = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setUp();
    void paintPages(QPrinter *printer);
    void askAndSavePdf();

    Document m_document;
    QPrintPreviewWidget *m_preview = nullptr;
};

// Shows the preview modally. Without pages nothing is shown and QDialog::Rejected returned.
TAVRO_REPORT_PREVIEW_EXPORT int previewReport(Report &report, QWidget *parent = nullptr);

} // namespace tavro::report

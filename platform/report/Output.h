#pragma once

#include "platform/report/Page.h"
#include "platform/report/ReportExport.h"

#include <QString>

class QPrinter;
class QWidget;

namespace tavro::report {

class Report;

// Writes the pages to a PDF file, one PDF page per page. False, with the reason in error,
// when there are no pages or the file cannot be written.
TAVRO_REPORT_EXPORT bool writePdf(const Document &document, const QString &fileName,
                                  QString *error = nullptr);
// Lays the report out, then writes it.
TAVRO_REPORT_EXPORT bool writePdf(Report &report, const QString &fileName,
                                  QString *error = nullptr);

// Gives the printer the document's paper and orientation, painting from the paper's corner.
TAVRO_REPORT_EXPORT void preparePrinter(QPrinter &printer, const Document &document);
// Paints the pages on a printer already chosen (or on a preview's printer).
TAVRO_REPORT_EXPORT bool print(const Document &document, QPrinter &printer);
// Lays the report out, asks for a printer with the print dialog and prints. False when
// there is nothing to print or the user cancels.
TAVRO_REPORT_EXPORT bool printWithDialog(Report &report, QWidget *parent = nullptr);

} // namespace tavro::report

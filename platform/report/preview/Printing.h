#pragma once

#include "platform/report/Page.h"
#include "platform/report/preview/PreviewExport.h"

class QPrinter;
class QWidget;

namespace tavro::report {

class Report;

// Gives the printer the document's paper and orientation, painting from the paper's corner.
TAVRO_REPORT_PREVIEW_EXPORT void preparePrinter(QPrinter &printer, const Document &document);
// Paints the pages on a printer already chosen (or on a preview's printer).
TAVRO_REPORT_PREVIEW_EXPORT bool print(const Document &document, QPrinter &printer);
// The PDF file proposed for a document: its name, made safe for a file name, in the
// home folder ("relatorio.pdf" when it has none).
TAVRO_REPORT_PREVIEW_EXPORT QString pdfFileName(const Document &document);
// Lays the report out, asks for a printer with the print dialog and prints. The dialog
// starts on PDF output into pdfFileName; a real printer is one choice away. False when
// there is nothing to print or the user cancels.
TAVRO_REPORT_PREVIEW_EXPORT bool printWithDialog(Report &report, QWidget *parent = nullptr);

} // namespace tavro::report

#include "platform/report/preview/Printing.h"

#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace tavro::report {

void preparePrinter(QPrinter &printer, const Document &document)
{
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    printer.setDocName(document.title);
}

bool print(const Document &document, QPrinter &printer)
{
    if (document.pages.empty())
        return false;
    preparePrinter(printer, document);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PagePainter::paint(painter, document, [&printer] { return printer.newPage(); });
    return painter.end();
}

bool printWithDialog(Report &report, QWidget *parent)
{
    const Document document = report.layout();
    if (document.pages.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return print(document, printer);
}

} // namespace tavro::report

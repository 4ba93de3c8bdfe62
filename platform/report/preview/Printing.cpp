/*
 * Sends a laid-out document to a QPrinter. preparePrinter copies the page layout and name, and
 * print paints the pages through PagePainter. printWithDialog lays out a report, proposes PDF
 * output to a file in the home folder, and prints only if the user accepts.
 */
#include "platform/report/preview/Printing.h"

#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

namespace tavro::report {

void preparePrinter(QPrinter &printer, const Document &document)
{
    // With the full page, the painter's origin is the paper's corner, the same origin the laid-out
    // pages use.
    printer.setFullPage(true);
    printer.setPageLayout(document.pageLayout());
    printer.setDocName(document.name());
}

QString pdfFileName(const Document &document)
{
    QString name = document.name().trimmed();
    name.replace(QRegularExpression(QStringLiteral(R"([\\/:*?"<>|])")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("relatorio");
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}

bool print(const Document &document, QPrinter &printer)
{
    if (document.pages.empty())
        return false;
    preparePrinter(printer, document);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // PagePainter gets the printer's newPage as its way to start a page.
    PagePainter::paint(painter, document, [&printer] { return printer.newPage(); });
    // The result is end()'s, so output that fails to finish reports false.
    return painter.end();
}

bool printWithDialog(Report &report, QWidget *parent)
{
    // The layout runs before the dialog, so an empty report never opens it.
    const Document document = report.layout();
    if (document.pages.empty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfFileName(document));
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return print(document, printer);
}

} // namespace tavro::report

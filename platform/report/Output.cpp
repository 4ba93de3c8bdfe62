#include "platform/report/Output.h"

#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

namespace tavro::report {

namespace {
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}
} // namespace

bool writePdf(const Document &document, const QString &fileName, QString *error)
{
    if (document.pages.empty()) {
        setError(error, QStringLiteral("O relatório não tem páginas."));
        return false;
    }
    QPdfWriter writer(fileName);
    writer.setPageLayout(document.pageLayout());
    writer.setTitle(document.title);
    writer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&writer)) {
        setError(error, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
        return false;
    }
    PagePainter::paint(painter, document, [&writer] { return writer.newPage(); });
    if (!painter.end()) {
        setError(error, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
        return false;
    }
    return true;
}

bool writePdf(Report &report, const QString &fileName, QString *error)
{
    return writePdf(report.layout(), fileName, error);
}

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

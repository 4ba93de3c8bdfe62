/*
 * Paints laid-out pages into a PDF file through QPainter and PagePainter, and reports failure
 * through the return value and an optional message in Portuguese.
 */
#include "platform/report/Output.h"

#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

namespace tavro::report {

namespace {
void setError(QString *error, const QString &message)
{
    // The error pointer is optional; when it is null the message is dropped.
    if (error)
        *error = message;
}
} // namespace

bool writePdf(const Document &document, const QString &fileName, QString *error)
{
    // Checked first, so an empty document fails before any writer or painter is set up.
    if (document.pages.empty()) {
        setError(error, QStringLiteral("O relatório não tem páginas."));
        return false;
    }
    QPdfWriter writer(fileName);
    // The layout is set before the painter begins, so it also applies to the first page.
    writer.setPageLayout(document.pageLayout());
    writer.setTitle(document.title);
    writer.setCreator(QCoreApplication::applicationName());
    QPainter painter;
    if (!painter.begin(&writer)) {
        setError(error, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
        return false;
    }
    // PagePainter is handed the writer's newPage as a callback to move on to the next page.
    PagePainter::paint(painter, document, [&writer] { return writer.newPage(); });
    // end() finishes writing the file, so a failure can still show up here after begin succeeded.
    if (!painter.end()) {
        setError(error, QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName));
        return false;
    }
    return true;
}

bool writePdf(Report &report, const QString &fileName, QString *error)
{
    // The layout is built through report.layout() and the resulting document is passed to the
    // overload above.
    return writePdf(report.layout(), fileName, error);
}

} // namespace tavro::report

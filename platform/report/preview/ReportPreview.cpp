#include "platform/report/preview/ReportPreview.h"

#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/preview/Printing.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>

namespace tavro::report {

ReportPreview::ReportPreview(Report &report, QWidget *parent)
    : ReportPreview(report.layout(), parent)
{}

ReportPreview::ReportPreview(Document document, QWidget *parent)
    : QPrintPreviewDialog(parent)
    , m_document(std::move(document))
{
    setUp();
}

void ReportPreview::setUp()
{
    setWindowTitle(m_document.title.isEmpty() ? QStringLiteral("Visualização") : m_document.title);
    setWindowState(windowState() | Qt::WindowMaximized);

    QPrinter *target = printer();
    preparePrinter(*target, m_document);
    // Printing from the preview offers a PDF file first; a real printer is one choice away.
    target->setOutputFormat(QPrinter::PdfFormat);
    target->setOutputFileName(defaultPdfFileName());

    m_preview = findChild<QPrintPreviewWidget *>();
    connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportPreview::paintPages);

    // Going through the dialog's own action keeps its zoom buttons in step. The page's
    // width, not the whole page: a listing's lines are read, not looked at from afar.
    if (auto *fitWidth = findChild<QAction *>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (m_preview)
        m_preview->setZoomMode(QPrintPreviewWidget::FitToWidth);

    if (auto *toolBar = findChild<QToolBar *>()) {
        auto *save = new QAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 QStringLiteral("Salvar como PDF"),
                                 this);
        save->setObjectName(QStringLiteral("savePdfAction"));
        connect(save, &QAction::triggered, this, &ReportPreview::askAndSavePdf);
        toolBar->addSeparator();
        toolBar->addAction(save);
    }
}

void ReportPreview::showEvent(QShowEvent *event)
{
    // Without a window manager the maximised state alone leaves the dialog at its small
    // default size, so the screen's available area is taken explicitly.
    if (!event->spontaneous()) {
        if (const QScreen *display = parentWidget() ? parentWidget()->screen() : screen()) {
            const Qt::WindowStates state = windowState();
            setGeometry(display->availableGeometry());
            // Placing the window clears its maximised state; a window manager still wants it.
            setWindowState(state);
        }
    }
    QPrintPreviewDialog::showEvent(event);
}

QString ReportPreview::defaultPdfFileName() const
{
    return pdfFileName(m_document);
}

bool ReportPreview::savePdf(const QString &fileName, QString *error)
{
    return writePdf(m_document, fileName, error);
}

void ReportPreview::paintPages(QPrinter *target)
{
    print(m_document, *target);
}

void ReportPreview::askAndSavePdf()
{
    QString fileName = QFileDialog::getSaveFileName(this,
                                                    QStringLiteral("Salvar como PDF"),
                                                    defaultPdfFileName(),
                                                    QStringLiteral("PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    if (!fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fileName += QLatin1String(".pdf");
    QString error;
    if (!savePdf(fileName, &error))
        QMessageBox::warning(this, windowTitle(), error);
}

int previewReport(Report &report, QWidget *parent)
{
    ReportPreview preview(report, parent);
    if (preview.document().pages.empty())
        return QDialog::Rejected;
    return preview.exec();
}

} // namespace tavro::report

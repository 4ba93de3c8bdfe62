/*
 * Checks that a laid-out report keeps its text positions in every output. A `Document` from
 * `Report::layout()` is written to PDF by `writePdf`, sent to a `QPrinter` by `print`, or shown in
 * `ReportPreview`. The resulting PDF is then read back through `PdfText`, and each word is
 * compared with the `TextPrimitive` that placed it. All outputs go to one temporary directory
 * shared by the test functions, each under its own file name.
 */
#include "platform/report/ListRowSource.h"
#include "platform/report/Output.h"
#include "platform/report/PdfText.h"
#include "platform/report/Report.h"
#include "platform/report/preview/Printing.h"
#include "platform/report/preview/ReportPreview.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace tavro::report;

namespace {
// Converts millimetres to PDF points, at 72 points per inch and 25.4 mm per inch, so 10 * Mm is
// about 28.35 points.
constexpr qreal Mm = 72.0 / 25.4;

// Words are boxed by their glyphs, which sit a little inside the text's rectangle.
constexpr qreal Slack = 1.5;

// Ends the current test, or the current data row, as skipped when `PdfText` cannot run its
// external tool, because the written files could not be checked.
#define REQUIRE_PDFTOTEXT() \
    if (!PdfText::available()) \
    QSKIP("pdftotext (poppler-utils) is not installed: PDF texts cannot be read back")

// A two-page listing: title right-aligned to the band, columns, rows, footer with the
// issue date and the page number.
class Sample
{
public:
    // Builds four bands and 60 rows whose column names, CODIGO and NOME, match the detail band's
    // data fields.
    explicit Sample(QPageLayout::Orientation orientation = QPageLayout::Portrait)
        : m_rows({QStringLiteral("CODIGO"), QStringLiteral("NOME")})
    {
        m_report.setTitle(QStringLiteral("Listagem Empresas"));
        m_report.setOrientation(orientation);
        // A fixed print time keeps the footer text predictable, and `pdfHoldsTheLaidOutTexts`
        // expects it as "05/03/2024 14:05:09".
        m_report.setPrintDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9)));

        Band &header = m_report.addBand(BandType::PageHeader, 20);
        // The title is right-aligned to the band rather than to its own width, and the final check
        // of `pdfHoldsTheLaidOutTexts` expects it to end 10 mm before the paper's right edge in
        // either orientation.
        Label &title = header.addLabel(QStringLiteral("Listagem Empresas"), 0, 8);
        title.setFont(QFont(QStringLiteral("Arial"), 14));
        title.setAlignment(Qt::AlignRight);
        title.setAlignToBand(true);
        title.setAutoSize(true);
        title.setName(QStringLiteral("titulo"));

        Band &columns = m_report.addBand(BandType::ColumnHeader, 6);
        columns.setBackground(QColor(0xc0, 0xc0, 0xc0));
        columns.addLabel(QStringLiteral("Código"), 2, 1, 20);
        columns.addLabel(QStringLiteral("Nome"), 30, 1, 80);

        Band &detail = m_report.addBand(BandType::Detail, 5);
        DataField &code = detail.addDataField(QStringLiteral("CODIGO"), 2, 0.5, 20);
        code.setAlignment(Qt::AlignRight);
        detail.addDataField(QStringLiteral("NOME"), 30, 0.5, 80).setStretch(true);

        Band &footer = m_report.addBand(BandType::PageFooter, 8);
        footer.setFrame(FrameEdge::Top);
        footer.setFont(QFont(QStringLiteral("Arial"), 9));
        footer.addLabel(QStringLiteral("Emissão:"), 110, 2, 20);
        footer.addSystemData(SystemDataKind::DateTime, 128, 2, 40);
        // The prefix set here is joined to the page count, so page 1 of 2 reads "Pág. 1 de 2".
        SystemData &page = footer.addSystemData(SystemDataKind::PageOfTotal, 170, 2, 20);
        page.setAlignment(Qt::AlignRight);
        page.setText(QStringLiteral("Pág. "));

        // At 5 mm per detail row, 60 rows need more than one page, which `pdfHoldsTheLaidOutTexts`
        // requires.
        for (int i = 1; i <= 60; ++i)
            m_rows.appendRow({i, QStringLiteral("Empresa%1 Ltda").arg(i)});
        m_report.setRowSource(&m_rows);
    }

    Report &report() { return m_report; }

private:
    // Band heights and field positions given to this report are in millimetres.
    Report m_report{Unit::Millimetres};
    ListRowSource m_rows;
};

// Builds a path inside the shared temporary directory; callers pass distinct names so tests do not
// overwrite each other's files.
QString tempPdf(const QTemporaryDir &dir, const QString &name)
{
    return dir.filePath(name + QStringLiteral(".pdf"));
}

// The words of each page of the PDF must stand where the primitives put their texts.
void compareWithPrimitives(const QString &pdf, const Document &document)
{
    QString error;
    const QList<PdfPageText> pages = PdfText::pages(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(pages.size(), qsizetype(document.pages.size()));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QVERIFY(qAbs(pages[i].size.width() - document.paperSize.width()) < 1);
        QVERIFY(qAbs(pages[i].size.height() - document.paperSize.height()) < 1);
        for (const TextPrimitive *text : document.pages[i].texts()) {
            const std::optional<QRectF> box = pages[i].find(text->text);
            QVERIFY2(box,
                     qPrintable(QStringLiteral("page %1 lacks \"%2\"").arg(i + 1).arg(text->text)));
            // A right-aligned text is measured at its right edge and any other text at its left,
            // the edge that does not move with glyph widths.
            const bool right = text->alignment & Qt::AlignRight;
            const qreal edge = right ? box->right() : box->left();
            const qreal expected = right ? text->rect.right() : text->rect.left();
            QVERIFY2(qAbs(edge - expected) < Slack,
                     qPrintable(QStringLiteral("\"%1\" at %2, laid out at %3")
                                    .arg(text->text)
                                    .arg(edge)
                                    .arg(expected)));
            // Vertically, the word's box must lie between the top of the laid-out rectangle and
            // its bottom, allowing `Slack` on each side.
            QVERIFY(box->top() >= text->rect.top() - Slack);
            QVERIFY(box->bottom() <= text->rect.top() + text->rect.height() + Slack);
        }
    }
}
} // namespace

class ReportOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void pdfHoldsTheLaidOutTexts_data();
    void pdfHoldsTheLaidOutTexts();
    void narrowCellEndsInEllipsis();
    void writePdfFailures();
    void printerGetsTheSamePages();
    void previewOpensMaximisedAndFitted();
    void previewWithoutPagesShowsNothing();

private:
    // One directory for the whole test object; it is removed together with its PDFs when the
    // object is destroyed.
    QTemporaryDir m_dir;
};

void ReportOutputTest::pdfHoldsTheLaidOutTexts_data()
{
    QTest::addColumn<QPageLayout::Orientation>("orientation");

    // Each row is one orientation, and its tag also names the PDF file written for it.
    QTest::newRow("portrait") << QPageLayout::Portrait;
    QTest::newRow("landscape") << QPageLayout::Landscape;
}

void ReportOutputTest::pdfHoldsTheLaidOutTexts()
{
    QFETCH(QPageLayout::Orientation, orientation);
    REQUIRE_PDFTOTEXT();

    Sample sample(orientation);
    const Document document = sample.report().layout();
    QVERIFY(document.pages.size() >= 2);
    const QString pdf = tempPdf(m_dir, QTest::currentDataTag());
    QString error;
    QVERIFY2(writePdf(document, pdf, &error), qPrintable(error));

    compareWithPrimitives(pdf, document);
    // Without this return, a failure inside the helper would be followed by checks that report
    // confusing follow-on errors.
    if (QTest::currentTestFailed())
        return;

    const QString plain = PdfText::plain(pdf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The plain text separates pages with form feeds; `SkipEmptyParts` drops the empty piece after
    // the final one, so the piece count equals the page count.
    const QStringList pages = plain.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), qsizetype(document.pages.size()));
    const QString count = QString::number(document.pages.size());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QVERIFY(pages[i].contains(QStringLiteral("Listagem Empresas")));
        QVERIFY(pages[i].contains(QStringLiteral("Emissão:")));
        QVERIFY(pages[i].contains(QStringLiteral("05/03/2024 14:05:09")));
        QVERIFY(pages[i].contains(QStringLiteral("Pág. %1 de %2").arg(i + 1).arg(count)));
    }
    // Row 1 must land on the first page and row 60 on the last, so no row is lost across the page
    // break.
    QVERIFY(pages.first().contains(QStringLiteral("Empresa1 Ltda")));
    QVERIFY(pages.last().contains(QStringLiteral("Empresa60 Ltda")));

    // The title ends at the band's right edge, which follows the orientation.
    const QList<PdfPageText> words = PdfText::pages(pdf);
    const std::optional<QRectF> title = words.first().find(QStringLiteral("Listagem Empresas"));
    QVERIFY(title);
    // In landscape the paper is wider, so the expected right edge moves with `paperSize` and is
    // not a fixed value.
    QVERIFY(qAbs(title->right() - (document.paperSize.width() - 10 * Mm)) < Slack);
}

void ReportOutputTest::narrowCellEndsInEllipsis()
{
    REQUIRE_PDFTOTEXT();

    const QString longName = QStringLiteral("Frigorífico Campo Grande Indústria e Comércio");
    const QString shortName = QStringLiteral("Bom Gosto");
    ListRowSource rows({QStringLiteral("NOME")});
    rows.appendRow({longName});
    rows.appendRow({shortName});
    Report report(Unit::Millimetres);
    // A 30 mm wide field is too narrow for the long name, while the short one fits.
    report.addBand(BandType::Detail, 5).addDataField(QStringLiteral("NOME"), 2, 0.5, 30);
    report.setRowSource(&rows);

    const Document document = report.layout();
    const QString pdf = tempPdf(m_dir, QStringLiteral("reticencias"));
    QString error;
    QVERIFY2(writePdf(document, pdf, &error), qPrintable(error));
    const QStringList lines = PdfText::plain(pdf, &error).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // The long name is cut at a whole character and says so; the short one prints whole.
    const auto cut = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
        return line.trimmed().startsWith(QStringLiteral("Frigor"));
    });
    QVERIFY(cut != lines.end());
    const QString printed = cut->trimmed();
    QVERIFY2(printed.endsWith(QStringLiteral("…")), qPrintable(printed));
    QVERIFY(printed.size() < longName.size());
    // Dropping the ellipsis must leave a prefix of the original, so the cut fell between whole
    // characters.
    QVERIFY(longName.startsWith(printed.chopped(1)));
    QVERIFY(std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
        return line.trimmed() == shortName;
    }));
    // And the printed text stays inside its cell.
    compareWithPrimitives(pdf, document);
}

void ReportOutputTest::writePdfFailures()
{
    // With no bands the report has nothing to write; `writePdf` must fail, explain why and leave
    // no file behind.
    Report empty(Unit::Millimetres);
    const QString none = tempPdf(m_dir, QStringLiteral("vazio"));
    QString error;
    QVERIFY(!writePdf(empty, none, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(none));

    Sample sample;
    const QString unwritable = m_dir.filePath(QStringLiteral("nao/existe/lista.pdf"));
    error.clear();
    // Declares the painter warning as expected, so it does not show up as unexpected output.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!writePdf(sample.report(), unwritable, &error));
    // The error must name the path that could not be written.
    QVERIFY(error.contains(unwritable));
}

void ReportOutputTest::printerGetsTheSamePages()
{
    REQUIRE_PDFTOTEXT();

    // A printer whose page setup differs from the report's: printing must set it right.
    Sample sample(QPageLayout::Landscape);
    const Document document = sample.report().layout();
    // Letter paper in portrait with 25 mm margins differs from the report's landscape layout.
    // `compareWithPrimitives` still demands the document's paper size and positions, so `print`
    // must apply its own page setup.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter);
    const QString pdf = tempPdf(m_dir, QStringLiteral("impressora"));
    printer.setOutputFileName(pdf);

    QVERIFY(print(document, printer));
    compareWithPrimitives(pdf, document);
}

void ReportOutputTest::previewOpensMaximisedAndFitted()
{
    Sample sample(QPageLayout::Landscape);
    ReportPreview preview(sample.report());
    preview.show(); // not modal: the test goes on while it is open
    QVERIFY(QTest::qWaitForWindowExposed(&preview));

    QVERIFY(preview.windowState() & Qt::WindowMaximized);
    // Also without a window manager to maximise it, it covers the screen's available area.
    const QRect available = preview.screen()->availableGeometry();
    // The 1-pixel allowance absorbs rounding between the frame and the screen's available area.
    QVERIFY(preview.frameGeometry().width() >= available.width() - 1);
    QVERIFY(preview.frameGeometry().height() >= available.height() - 1);
    QCOMPARE(preview.windowTitle(), QStringLiteral("Listagem Empresas"));
    QPrintPreviewWidget *pages = preview.previewWidget();
    QVERIFY(pages);
    QCOMPARE(pages->zoomMode(), QPrintPreviewWidget::FitToWidth);
    // Page width on a full screen reads at a useful size, not a thumbnail.
    QVERIFY2(pages->zoomFactor() > 0.25, qPrintable(QString::number(pages->zoomFactor())));
    QCOMPARE(pages->pageCount(), int(preview.document().pages.size()));
    QCOMPARE(pages->orientation(), QPageLayout::Landscape);

    // Printing from the preview starts with a PDF file named after the report.
    QPrinter *printer = preview.printer();
    QCOMPARE(printer->outputFormat(), QPrinter::PdfFormat);
    // The default file name is the report title plus ".pdf".
    QVERIFY(printer->outputFileName().endsWith(QStringLiteral("/Listagem Empresas.pdf")));
    QCOMPARE(printer->pageLayout().pageSize().id(), QPageSize::A4);

    // The save action is looked up by object name and must be enabled once pages exist.
    QAction *save = preview.findChild<QAction *>(QStringLiteral("savePdfAction"));
    QVERIFY(save);
    QVERIFY(save->isEnabled());
    const QString pdf = tempPdf(m_dir, QStringLiteral("visualizacao"));
    QVERIFY(preview.savePdf(pdf));
    preview.close();
    QVERIFY(!preview.isVisible());

    // The PDF is checked last, so the window checks above still run where the text tool is
    // missing.
    if (!PdfText::available())
        QSKIP("pdftotext (poppler-utils) is not installed: PDF texts cannot be read back");
    compareWithPrimitives(pdf, preview.document());
}

void ReportOutputTest::previewWithoutPagesShowsNothing()
{
    // A detail band with no row source lays out no pages, so `previewReport` must return
    // `Rejected` without opening a dialog.
    Report empty(Unit::Millimetres);
    empty.addBand(BandType::Detail, 5);
    // Were a dialog to open, this closes it so that the test fails instead of hanging.
    bool opened = false;
    QTimer guard;
    guard.setSingleShot(true);
    // The lambda captures `opened` by reference, which is valid because `guard` is destroyed at
    // the end of this function.
    connect(&guard, &QTimer::timeout, this, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    // The 2000 ms timer is armed before `previewReport`, so a modal `exec` that blocked would
    // still be closed.
    guard.start(2000);
    QCOMPARE(previewReport(empty), int(QDialog::Rejected));
    QVERIFY(!opened);
}

QTEST_MAIN(ReportOutputTest)
#include "tst_report_output.moc"

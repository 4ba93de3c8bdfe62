/*
 * Tests the report layout engine. A Report is built from typed bands that hold labels, data
 * fields, system data, shapes and images, and is given a row source; layout() turns it into a
 * Document of pages made of placed bands and drawing primitives measured in points. The tests
 * cover unit conversion and margins, paper size and orientation, text alignment, and paging of
 * detail rows with headers, footers, titles and summaries. They also cover memo stretching, empty
 * reports, editing elements after creation, the default text of fields, image scaling and how
 * often the before-print callback runs. Most positions are compared in points within a small
 * tolerance using COMPARE_NEAR.
 */
#include "platform/report/ListRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/TextMeasure.h"

#include <QTest>

using namespace tavro::report;

// Fails with the expression's text and both values to three decimals when they differ by more than
// the tolerance; every floating-point geometry check goes through it.
#define COMPARE_NEAR(actual, expected, tolerance) \
    QVERIFY2(qAbs(qreal(actual) - qreal(expected)) <= (tolerance), \
             qPrintable(QStringLiteral("%1 is %2, expected %3") \
                            .arg(QLatin1String(#actual)) \
                            .arg(qreal(actual), 0, 'f', 3) \
                            .arg(qreal(expected), 0, 'f', 3)))

namespace {
// 72 / 25.4 ≈ 2.8346, so the usual 10 mm margin is about 28.35 points.
constexpr qreal Mm = 72.0 / 25.4; // points per millimetre
// 0.75 points per unit means 96 units per inch, which is why the band widths below are written as
// millimetres / 25.4 * 96.
constexpr qreal Px = 0.75;        // points per screen unit

// Returns the index-th placement of a band type on the page, or nullptr when the page has fewer,
// so callers can assert that a band is absent.
const BandPlacement *bandAt(const Page &page, BandType type, int index = 0)
{
    const auto bands = page.bandsOf(type);
    return index < int(bands.size()) ? bands[index] : nullptr;
}

// Builds "palavra0 palavra1 …" with single spaces, so text that is broken only at spaces can be
// joined again with ' ' and compared with the original.
QString longText(int words)
{
    QStringList parts;
    for (int i = 0; i < words; ++i)
        parts << QStringLiteral("palavra%1").arg(i);
    return parts.join(QLatin1Char(' '));
}
} // namespace

class ReportLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void elementGeometry_data();
    void elementGeometry();
    void pageSize_data();
    void pageSize();
    void textPlacement_data();
    void textPlacement();
    void rowsFlowOntoNextPage();
    void headerAndFooterOnFirstAndLastPage_data();
    void headerAndFooterOnFirstAndLastPage();
    void stretchingMemoPushesNextRowDown();
    void stretchedRowMovesWholeToNextPage();
    void emptyReport_data();
    void emptyReport();
    void elementsChangeAfterCreation();
    void dataFieldText_data();
    void dataFieldText();
    void systemDataText_data();
    void systemDataText();
    void imagePlacement_data();
    void imagePlacement();
    void beforePrintRunsOncePerLayout();
};

void ReportLayoutTest::elementGeometry_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<qreal>("margin");
    QTest::addColumn<BandType>("band");
    QTest::addColumn<QRectF>("element");
    QTest::addColumn<QRectF>("expected");

    // A column header band sits under the page header band (30 units high).
    QTest::newRow("millimetres, page header")
        << Unit::Millimetres << 6.35 << BandType::PageHeader << QRectF(15.6, 20.6, 113.2, 4.0)
        << QRectF((6.35 + 15.6) * Mm, (6.35 + 20.6) * Mm, 113.2 * Mm, 4.0 * Mm);
    // The column header element also adds the 30-unit page header height to its top: (6.35 + 30 +
    // 1.0) mm ≈ 105.87 points.
    QTest::newRow("millimetres, column header")
        << Unit::Millimetres << 6.35 << BandType::ColumnHeader << QRectF(108.0, 1.0, 85.5, 3.7)
        << QRectF((6.35 + 108.0) * Mm, (6.35 + 30 + 1.0) * Mm, 85.5 * Mm, 3.7 * Mm);
    // In screen-unit reports the margin is still given in millimetres (10 becomes 10 * Mm), while
    // element coordinates convert with Px, so 435 units become 326.25 points.
    QTest::newRow("screen units, page header")
        << Unit::ScreenUnits << 10.0 << BandType::PageHeader << QRectF(435, 8, 60, 14)
        << QRectF(10 * Mm + 435 * Px, 10 * Mm + 8 * Px, 60 * Px, 14 * Px);
    QTest::newRow("screen units, column header")
        << Unit::ScreenUnits << 10.0 << BandType::ColumnHeader << QRectF(20, 2, 146, 14)
        << QRectF(10 * Mm + 20 * Px, 10 * Mm + (30 + 2) * Px, 146 * Px, 14 * Px);
}

void ReportLayoutTest::elementGeometry()
{
    QFETCH(Unit, unit);
    QFETCH(qreal, margin);
    QFETCH(BandType, band);
    QFETCH(QRectF, element);
    QFETCH(QRectF, expected);

    Report report(unit);
    report.setMargins(QMarginsF(margin, margin, margin, margin));
    // setPrintIfEmpty(true) gives the single page even though there is no row source.
    report.setPrintIfEmpty(true);
    report.addBand(BandType::PageHeader, 30);
    report.addBand(BandType::ColumnHeader, 20);
    Label &label = report.band(band)->addLabel(QStringLiteral("Alvo"),
                                               element.left(),
                                               element.top(),
                                               element.width(),
                                               element.height());
    label.setName(QStringLiteral("alvo"));
    // A zero-height horizontal line at the same spot, to check that shapes convert the same way as
    // text.
    ShapeElement &line = report.band(band)->addShape(ShapeKind::HorizontalLine,
                                                     element.left(),
                                                     element.top(),
                                                     element.width(),
                                                     0);

    const Document document = report.layout();
    QCOMPARE(document.pages.size(), std::size_t(1));
    const auto texts = document.pages[0].textsOf(QStringLiteral("alvo"));
    QCOMPARE(texts.size(), std::size_t(1));
    const QRectF rect = texts[0]->rect;
    COMPARE_NEAR(rect.left(), expected.left(), 0.001);
    COMPARE_NEAR(rect.top(), expected.top(), 0.001);
    COMPARE_NEAR(rect.width(), expected.width(), 0.001);
    COMPARE_NEAR(rect.height(), expected.height(), 0.001);

    // Keeps the last LinePrimitive found among the page's primitives.
    const LinePrimitive *drawn = nullptr;
    for (const Primitive &primitive : document.pages[0].primitives) {
        if (const auto *candidate = std::get_if<LinePrimitive>(&primitive))
            drawn = candidate;
    }
    QVERIFY(drawn);
    // A new shape's pen width is 0.75 unless it is set.
    QCOMPARE(line.penWidth(), 0.75);
    COMPARE_NEAR(drawn->line.y1(), expected.top(), 0.001);
    // The line starts at the element's converted top, and its length equals the element's
    // converted width.
    COMPARE_NEAR(drawn->line.x2() - drawn->line.x1(), expected.width(), 0.001);
}

void ReportLayoutTest::pageSize_data()
{
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<qreal>("bandWidth");

    // A4 with 10 mm margins: 190 mm across in portrait, 277 mm in landscape.
    QTest::newRow("portrait") << QPageLayout::Portrait << QSizeF(210 * Mm, 297 * Mm)
                              << 190 / 25.4 * 96;
    // 277 / 25.4 * 96 ≈ 1046.93 units in landscape, against ≈ 718.11 in portrait.
    QTest::newRow("landscape") << QPageLayout::Landscape << QSizeF(297 * Mm, 210 * Mm)
                               << 277 / 25.4 * 96;
}

void ReportLayoutTest::pageSize()
{
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(QSizeF, paper);
    QFETCH(qreal, bandWidth);

    Report report(Unit::ScreenUnits);
    report.setPrintIfEmpty(true);
    Band &footer = report.addBand(BandType::PageFooter, 34);
    footer.setFrame(FrameEdge::Top);
    // The orientation changes after the band exists; the next check shows that the band's width
    // follows the report's new band width.
    report.setOrientation(orientation);

    QCOMPARE(footer.width(), report.bandWidth());
    COMPARE_NEAR(report.bandWidth(), bandWidth, 0.001);
    const Document document = report.layout();
    QCOMPARE(document.orientation, orientation);
    COMPARE_NEAR(document.paperSize.width(), paper.width(), 0.001);
    COMPARE_NEAR(document.paperSize.height(), paper.height(), 0.001);
    // fullRectPoints is a whole-number size, so the paper size is rounded with toSize() before the
    // comparison.
    QCOMPARE(document.pageLayout().fullRectPoints().size(), paper.toSize());

    // The footer's top line spans the band, which spans the printable width.
    const BandPlacement *placed = bandAt(document.pages[0], BandType::PageFooter);
    QVERIFY(placed);
    COMPARE_NEAR(placed->rect.width(), bandWidth * Px, 0.001);
    // The footer ends at the bottom margin, 10 mm above the paper's edge.
    COMPARE_NEAR(placed->rect.bottom(), paper.height() - 10 * Mm, 0.001);
    // The footer's top frame is the page's last primitive, drawn along the band's top edge between
    // the two side margins.
    const auto &line = std::get<LinePrimitive>(document.pages[0].primitives.back());
    COMPARE_NEAR(line.line.x1(), 10 * Mm, 0.001);
    COMPARE_NEAR(line.line.x2(), paper.width() - 10 * Mm, 0.001);
    COMPARE_NEAR(line.line.y1(), placed->rect.top(), 0.001);
}

void ReportLayoutTest::textPlacement_data()
{
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("alignToBand");
    QTest::addColumn<bool>("autoSize");
    // Which edge of the printed text must lie where: "left", "right" or "centre".
    QTest::addColumn<QString>("edge");
    QTest::addColumn<qreal>("at"); // screen units from the band's left edge

    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    const int centre = Qt::AlignHCenter;
    // Printable widths in units, ≈ 718.11 in portrait and ≈ 1046.93 in landscape; the band-aligned
    // rows expect the text's edge or centre there.
    const qreal portrait = 190 / 25.4 * 96;
    const qreal landscape = 277 / 25.4 * 96;
    // The element is designed at left 100, 200 wide.
    QTest::newRow("fixed, left") << QPageLayout::Portrait << left << false << false << "left"
                                 << 100.0;
    // At a fixed width the designed box stays, so right alignment puts the text's right edge at
    // 100 + 200 = 300.
    QTest::newRow("fixed, right") << QPageLayout::Portrait << right << false << false << "right"
                                  << 300.0;
    QTest::newRow("auto size, right keeps the right edge")
        << QPageLayout::Portrait << right << false << true << "right" << 300.0;
    // Auto size shrinks the box to the text's width but keeps its centre at 100 + 200 / 2 = 200.
    QTest::newRow("auto size, centre keeps the centre")
        << QPageLayout::Portrait << centre << false << true << "centre" << 200.0;
    // When aligned to the band, the element's own position is ignored and the edge follows the
    // band, here at ≈ 718.11.
    QTest::newRow("band right, portrait")
        << QPageLayout::Portrait << right << true << true << "right" << portrait;
    QTest::newRow("band right, landscape")
        << QPageLayout::Landscape << right << true << true << "right" << landscape;
    // Band left puts the text at the band's left edge, 0 units, which is the left margin.
    QTest::newRow("band left") << QPageLayout::Landscape << left << true << false << "left" << 0.0;
    QTest::newRow("band centre") << QPageLayout::Landscape << centre << true << true << "centre"
                                 << landscape / 2;
}

void ReportLayoutTest::textPlacement()
{
    QFETCH(QPageLayout::Orientation, orientation);
    QFETCH(int, alignment);
    QFETCH(bool, alignToBand);
    QFETCH(bool, autoSize);
    QFETCH(QString, edge);
    QFETCH(qreal, at);

    Report report(Unit::ScreenUnits);
    report.setPrintIfEmpty(true);
    report.setOrientation(orientation);
    QFont font(QStringLiteral("Tahoma"), 14);
    Label &title = report.addBand(BandType::PageHeader, 49)
                       .addLabel(QStringLiteral("Listagem de Empresas"), 100, 20, 200);
    title.setName(QStringLiteral("titulo"));
    title.setFont(font);
    title.setAlignment(Qt::Alignment(alignment));
    title.setAlignToBand(alignToBand);
    title.setAutoSize(autoSize);

    const Document document = report.layout();
    const auto texts = document.pages.at(0).textsOf(QStringLiteral("titulo"));
    QCOMPARE(texts.size(), std::size_t(1));
    const TextPrimitive &text = *texts[0];
    QCOMPARE(text.alignment & Qt::AlignHorizontal_Mask, Qt::Alignment(alignment));
    // Fixed-size text is clipped to its box, while auto-sized text is not.
    QCOMPARE(text.clip, !autoSize);
    // Auto-sized text is exactly as wide as TextMeasure reports for the printed string in the
    // label's font; fixed text keeps 200 units, which is 150 points.
    const qreal width = autoSize ? TextMeasure::width(font, text.text) : 200 * Px;
    COMPARE_NEAR(text.rect.width(), width, 0.001);
    const qreal x = edge == QLatin1String("left")    ? text.rect.left()
                    : edge == QLatin1String("right") ? text.rect.right()
                                                     : text.rect.center().x();
    // Every expected position is measured from the left margin: 10 mm plus the units converted
    // with Px.
    COMPARE_NEAR(x, 10 * Mm + at * Px, 0.001);
}

void ReportLayoutTest::rowsFlowOntoNextPage()
{
    // The standard listing page: header 49, column header 18, detail 14, footer 34 units.
    Report report(Unit::ScreenUnits);
    Band &header = report.addBand(BandType::PageHeader, 49);
    header.addLabel(QStringLiteral("Listagem"), 300, 20).setAutoSize(true);
    report.addBand(BandType::Title, 20).addLabel(QStringLiteral("Só na primeira"), 0, 0);
    Band &columns = report.addBand(BandType::ColumnHeader, 18);
    columns.setBackground(QColor(0xc0, 0xc0, 0xc0));
    columns.addLabel(QStringLiteral("Código"), 20, 2, 60);
    report.addBand(BandType::Detail, 14).addDataField(QStringLiteral("CODIGO"), 20, 0, 60);
    report.addBand(BandType::Summary, 16).addLabel(QStringLiteral("Fim da listagem"), 0, 0);
    Band &footer = report.addBand(BandType::PageFooter, 34);
    // The page-number fields are found by name below; the PageOfTotal field gets the prefix
    // "Página " and prints "<page> de <total>".
    footer.addSystemData(SystemDataKind::PageNumber, 676, 8, 42).setName("pagina");
    SystemData &of = footer.addSystemData(SystemDataKind::PageOfTotal, 500, 8, 100);
    of.setName(QStringLiteral("paginaDe"));
    of.setText(QStringLiteral("Página "));

    ListRowSource rows({QStringLiteral("CODIGO")});
    const int count = 80;
    for (int i = 0; i < count; ++i)
        rows.appendRow({i + 1});
    report.setRowSource(&rows);

    const Document document = report.layout();
    // Portrait printable height in units, from 297 − 20 mm: 277 / 25.4 * 96 ≈ 1046.93.
    const qreal printable = 277 / 25.4 * 96;
    // Page 1 also holds the 20-unit title, giving int(925.93 / 14) = 66 rows; later pages give
    // int(945.93 / 14) = 67.
    const int firstPageRows = int((printable - 49 - 20 - 18 - 34) / 14);
    const int otherPageRows = int((printable - 49 - 18 - 34) / 14);
    // So 66 rows go on page 1 and the other 14 on page 2, with no third page.
    QVERIFY(firstPageRows < count && firstPageRows + otherPageRows > count);
    QCOMPARE(document.pages.size(), std::size_t(2));

    int nextRow = 0;
    for (const Page &page : document.pages) {
        const QString number = QString::number(page.number);
        // Header at the top margin, column header under it (title on page 1 only)...
        const BandPlacement *top = bandAt(page, BandType::PageHeader);
        QVERIFY(top);
        COMPARE_NEAR(top->rect.top(), 10 * Mm, 0.001);
        QVERIFY(page.findText(QStringLiteral("Listagem")));
        QCOMPARE(bool(page.findText(QStringLiteral("Só na primeira"))), page.number == 1);
        const BandPlacement *heading = bandAt(page, BandType::ColumnHeader);
        QVERIFY(heading);
        // On page 1 the column header sits below the title, 20 units (15 points) under the page
        // header.
        const qreal titleHeight = page.number == 1 ? 20 * Px : 0;
        COMPARE_NEAR(heading->rect.top(), top->rect.bottom() + titleHeight, 0.001);
        QVERIFY(page.findText(QStringLiteral("Código")));
        // Looks for the filled rectangle that exactly covers the column header band, which is its
        // grey background.
        const auto silver = std::find_if(page.primitives.begin(),
                                         page.primitives.end(),
                                         [&](const Primitive &primitive) {
                                             const auto *shape = std::get_if<RectPrimitive>(
                                                 &primitive);
                                             return shape && shape->rect == heading->rect;
                                         });
        QVERIFY(silver != page.primitives.end());
        QCOMPARE(std::get<RectPrimitive>(*silver).fill, QColor(0xc0, 0xc0, 0xc0));

        // ... the rows one under the other without gaps...
        const auto details = page.bandsOf(BandType::Detail);
        QCOMPARE(int(details.size()), page.number == 1 ? firstPageRows : count - firstPageRows);
        // Detail rows must follow one another without gaps from the column header's bottom, and
        // their row indexes continue across pages.
        qreal y = heading->rect.bottom();
        for (const BandPlacement *detail : details) {
            QCOMPARE(detail->row, nextRow);
            COMPARE_NEAR(detail->rect.top(), y, 0.001);
            QVERIFY(page.findText(QString::number(nextRow + 1)));
            y = detail->rect.bottom();
            ++nextRow;
        }

        // ... and the footer at the bottom of the printable area with the page number.
        const BandPlacement *bottom = bandAt(page, BandType::PageFooter);
        QVERIFY(bottom);
        // 287 mm is the paper height of 297 mm minus the 10 mm bottom margin.
        COMPARE_NEAR(bottom->rect.bottom(), 287 * Mm, 0.001);
        QVERIFY(y <= bottom->rect.top() + 0.001);
        QCOMPARE(page.textsOf(QStringLiteral("pagina")).at(0)->text, number);
        // The total of 2 pages is already known on every page, including the first.
        QCOMPARE(page.textsOf(QStringLiteral("paginaDe")).at(0)->text,
                 QStringLiteral("Página %1 de 2").arg(number));
    }
    QCOMPARE(nextRow, count);
    const Page &last = document.pages.back();
    const BandPlacement *summary = bandAt(last, BandType::Summary);
    QVERIFY(summary);
    // The summary follows directly after the last detail row, and only on the last page.
    COMPARE_NEAR(summary->rect.top(), last.bandsOf(BandType::Detail).back()->rect.bottom(), 0.001);
    QVERIFY(!bandAt(document.pages.front(), BandType::Summary));
}

void ReportLayoutTest::headerAndFooterOnFirstAndLastPage_data()
{
    QTest::addColumn<bool>("headerOnFirst");
    QTest::addColumn<bool>("footerOnLast");

    QTest::newRow("both") << true << true;
    QTest::newRow("no header on the first page") << false << true;
    QTest::newRow("no footer on the last page") << true << false;
}

void ReportLayoutTest::headerAndFooterOnFirstAndLastPage()
{
    QFETCH(bool, headerOnFirst);
    QFETCH(bool, footerOnLast);

    Report report(Unit::Millimetres);
    report.addBand(BandType::PageHeader, 20).setPrintOnFirstPage(headerOnFirst);
    report.addBand(BandType::PageFooter, 10).setPrintOnLastPage(footerOnLast);
    // Each row is 100 mm, so at most two fit in the 277 mm printable height even without header or
    // footer; five rows make three pages.
    report.addBand(BandType::Detail, 100);
    ListRowSource rows({QStringLiteral("X")});
    for (int i = 0; i < 5; ++i)
        rows.appendRow({i});
    report.setRowSource(&rows);

    const Document document = report.layout();
    QCOMPARE(document.pages.size(), std::size_t(3)); // two 100 mm rows per page
    const Page &first = document.pages.front();
    // size_t(bool) is 1 or 0, the expected number of header bands on page 1.
    QCOMPARE(first.bandsOf(BandType::PageHeader).size(), std::size_t(headerOnFirst));
    // Without the header the first row starts at the top margin.
    COMPARE_NEAR(bandAt(first, BandType::Detail)->rect.top(),
                 (10 + (headerOnFirst ? 20 : 0)) * Mm,
                 0.001);
    // The page header still prints on later pages whatever headerOnFirst says; the flag affects
    // page 1 only.
    QCOMPARE(document.pages[1].bandsOf(BandType::PageHeader).size(), std::size_t(1));
    QCOMPARE(first.bandsOf(BandType::PageFooter).size(), std::size_t(1));
    // Likewise, the footer flag removes the footer only from the last page.
    QCOMPARE(document.pages.back().bandsOf(BandType::PageFooter).size(), std::size_t(footerOnLast));
}

void ReportLayoutTest::stretchingMemoPushesNextRowDown()
{
    // A detail band of 3.7 mm whose description is a memo: the band grows with the text.
    Report report(Unit::Millimetres);
    report.setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Band &detail = report.addBand(BandType::Detail, 3.7);
    detail.setFont(QFont(QStringLiteral("Arial"), 8));
    DataField &code = detail.addDataField(QStringLiteral("CODIGO_EMPRESA"), 0.5, 0, 11.1, 3.7);
    code.setAlignment(Qt::AlignRight);
    code.setName(QStringLiteral("codigo"));
    DataField &memo = detail.addDataField(QStringLiteral("DESCRICAO_ERRO"), 108.0, 0, 85.5, 3.7);
    // Stretch lets this field wrap its text over several lines and grow the band; the code field
    // beside it does not stretch.
    memo.setStretch(true);
    memo.setName(QStringLiteral("descricao"));

    const QString description = longText(120); // far beyond one line and 250 characters
    ListRowSource rows({QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DESCRICAO_ERRO")});
    rows.appendRow({1, description});
    rows.appendRow({2, QStringLiteral("curta")});
    report.setRowSource(&rows);

    const Document document = report.layout();
    QCOMPARE(document.pages.size(), std::size_t(1));
    const Page &page = document.pages[0];
    const auto details = page.bandsOf(BandType::Detail);
    QCOMPARE(details.size(), std::size_t(2));

    // The whole text is printed, line by line inside the memo's width, within the band.
    const auto lines = page.textsOf(QStringLiteral("descricao"));
    const QFont font(QStringLiteral("Arial"), 8);
    const qreal spacing = TextMeasure::lineSpacing(font);
    QVERIFY(lines.size() > 3);
    // The memo pieces come in order, with row 1's lines first and row 2's single "curta" last, as
    // the final check confirms.
    const std::size_t memoLines = lines.size() - 1; // the last one is row 2's
    QStringList printed;
    for (std::size_t i = 0; i < memoLines; ++i) {
        const TextPrimitive *line = lines[i];
        printed << line->text;
        COMPARE_NEAR(line->rect.left(), (6.35 + 108.0) * Mm, 0.001);
        // Line i sits i line spacings below the band's top; for example the third line is at top +
        // 2 * spacing.
        COMPARE_NEAR(line->rect.top(), details[0]->rect.top() + i * spacing, 0.001);
        QVERIFY(TextMeasure::width(font, line->text) <= 85.5 * Mm + 0.001);
        QVERIFY(line->rect.bottom() <= details[0]->rect.bottom() + 0.001);
    }
    // Joining the lines with single spaces must give back the full text, so lines break only
    // between words and nothing is cut off.
    QCOMPARE(printed.join(QLatin1Char(' ')), description);
    // The band grows to exactly as many line spacings as there are memo lines, in place of its
    // designed 3.7 mm.
    COMPARE_NEAR(details[0]->rect.height(), memoLines * spacing, 0.001);

    // The next row starts where the grown band ends, and a short memo does not grow.
    COMPARE_NEAR(details[1]->rect.top(), details[0]->rect.bottom(), 0.001);
    // The short memo fits on one line, so row 2 keeps its designed 3.7 mm.
    COMPARE_NEAR(details[1]->rect.height(), 3.7 * Mm, 0.001);
    const auto codes = page.textsOf(QStringLiteral("codigo"));
    QCOMPARE(codes.size(), std::size_t(2));
    QCOMPARE(codes[1]->text, QStringLiteral("2"));
    COMPARE_NEAR(codes[1]->rect.top(), details[1]->rect.top(), 0.001);
    QCOMPARE(lines.back()->text, QStringLiteral("curta"));
}

void ReportLayoutTest::stretchedRowMovesWholeToNextPage()
{
    // 277 mm printable: 27 rows of 10 mm fit, leaving 7 mm. Row 27 needs more than that.
    Report report(Unit::Millimetres);
    Band &detail = report.addBand(BandType::Detail, 10);
    // Rows 0 to 25 hold short text and stay 10 mm high; row 26 holds 40 words in a 40 mm field and
    // stretches.
    detail.addDataField(QStringLiteral("TEXTO"), 0, 0, 40, 10).setStretch(true);
    ListRowSource rows({QStringLiteral("TEXTO")});
    for (int i = 0; i < 26; ++i)
        rows.appendRow({QStringLiteral("linha %1").arg(i)});
    rows.appendRow({longText(40)});
    report.setRowSource(&rows);

    const Document document = report.layout();
    QCOMPARE(document.pages.size(), std::size_t(2));
    // The stretched row is not split across pages: page 1 keeps 26 rows, and row 26 starts page 2
    // at the top margin.
    QCOMPARE(document.pages[0].bandsOf(BandType::Detail).size(), std::size_t(26));
    const auto moved = document.pages[1].bandsOf(BandType::Detail);
    QCOMPARE(moved.size(), std::size_t(1));
    QCOMPARE(moved[0]->row, 26);
    COMPARE_NEAR(moved[0]->rect.top(), 10 * Mm, 0.001);
    QVERIFY(moved[0]->rect.height() > 10 * Mm);
}

void ReportLayoutTest::emptyReport_data()
{
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<int>("pages");

    // Whether there are no rows or no row source at all, nothing is printed unless printIfEmpty
    // asks for a single page.
    QTest::newRow("no rows") << true << false << 0;
    QTest::newRow("no rows, printed anyway") << true << true << 1;
    QTest::newRow("no row source") << false << false << 0;
    QTest::newRow("no row source, printed anyway") << false << true << 1;
}

void ReportLayoutTest::emptyReport()
{
    QFETCH(bool, withSource);
    QFETCH(bool, printIfEmpty);
    QFETCH(int, pages);

    Report report(Unit::ScreenUnits);
    report.setPrintIfEmpty(printIfEmpty);
    report.addBand(BandType::PageHeader, 66).addLabel(QStringLiteral("Cabeçalho"), 0, 0);
    report.addBand(BandType::Detail, 17).addDataField(QStringLiteral("X"), 0, 0, 50);
    report.addBand(BandType::PageFooter, 33).addSystemData(SystemDataKind::PageNumber, 0, 0);
    ListRowSource rows({QStringLiteral("X")});
    if (withSource)
        report.setRowSource(&rows);

    const Document document = report.layout();
    QCOMPARE(int(document.pages.size()), pages);
    if (pages == 1) {
        QVERIFY(document.pages[0].findText(QStringLiteral("Cabeçalho")));
        // The one page still gets its header and page number 1, but no detail band.
        QVERIFY(document.pages[0].findText(QStringLiteral("1")));
        QVERIFY(document.pages[0].bandsOf(BandType::Detail).empty());
    }
}

void ReportLayoutTest::elementsChangeAfterCreation()
{
    // What a generated listing does: add columns from the right edge of the last one,
    // drop one that does not fit, turn the page and move footer elements.
    Report report(Unit::ScreenUnits);
    report.setPrintIfEmpty(true);
    Band &columns = report.addBand(BandType::ColumnHeader, 18);
    Band &footer = report.addBand(BandType::PageFooter, 34);
    Label &issued = footer.addLabel(QStringLiteral("Emissão:"), 435, 8);
    issued.setName(QStringLiteral("QRLabel5"));
    footer.addLabel(QStringLiteral("Oculto"), 0, 8).setVisible(false);

    // contentRight is the rightmost edge of the band's elements, 0 while the band is empty.
    QCOMPARE(columns.contentRight(), 0.0);
    Label &first = columns.addLabel(QStringLiteral("Código"), 20, 2, 400);
    // The first column ends at 20 + 400 = 420, so the second starts at 430 and ends at 930, past
    // the portrait width of ≈ 718 units.
    Label &second = columns.addLabel(QStringLiteral("Nome"), columns.contentRight() + 10, 2, 500);
    QCOMPARE(second.left(), 430.0);
    QVERIFY(second.right() > columns.width());
    // Landscape widens the band to ≈ 1047 units, which now holds the second column.
    report.setOrientation(QPageLayout::Landscape);
    QVERIFY(second.right() <= columns.width());
    // The third column would end at 940 + 900 = 1840 units; remove() drops it, then returns false
    // for the same element a second time.
    Label &third = columns.addLabel(QStringLiteral("Largo"), columns.contentRight() + 10, 2, 900);
    QVERIFY(third.right() > columns.width());
    QVERIFY(columns.remove(&third));
    QVERIFY(!columns.remove(&third));
    // After the removal, contentRight goes back to the second column's right edge, 930.
    QCOMPARE(columns.contentRight(), second.right());

    QCOMPARE(report.findElement(QStringLiteral("QRLabel5")), &issued);
    // Moves the named footer label 328 units to the right: 435 + 328 = 763.
    report.findElement(QStringLiteral("QRLabel5"))->moveBy(328);
    first.setText(QStringLiteral("Empresa"));

    // The page is copied out of the temporary Document that layout() returns.
    const Page page = report.layout().pages.at(0);
    QVERIFY(page.findText(QStringLiteral("Empresa")));
    QVERIFY(!page.findText(QStringLiteral("Código")));
    QVERIFY(!page.findText(QStringLiteral("Largo")));
    // Replaced text, removed elements and hidden elements never reach the page.
    QVERIFY(!page.findText(QStringLiteral("Oculto")));
    COMPARE_NEAR(page.findText(QStringLiteral("Emissão:"))->rect.left(),
                 10 * Mm + (435 + 328) * Px,
                 0.001);
}

void ReportLayoutTest::dataFieldText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // Null values, typed or not, print as empty text.
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("typed null") << QVariant(QMetaType::fromType<QString>()) << QString();
    QTest::newRow("text") << QVariant(QStringLiteral("Tavro Ltda")) << "Tavro Ltda";
    QTest::newRow("integer") << QVariant(qlonglong(12345)) << "12345";
    // Floating-point values print with a decimal comma.
    QTest::newRow("float") << QVariant(1234.5) << "1234,5";
    // 0.1 + 0.2 is not exactly 0.3 as a double, but it prints as "0,3", so the default text does
    // not show the rounding tail.
    QTest::newRow("float, many digits") << QVariant(0.1 + 0.2) << "0,3";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "05/03/2024";
    // A date-time at midnight prints as a date only; any other time adds hours, minutes and
    // seconds.
    QTest::newRow("date-time at midnight")
        << QVariant(QDateTime(QDate(2024, 3, 5), QTime())) << "05/03/2024";
    QTest::newRow("date-time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9)))
                               << "05/03/2024 14:05:09";
}

void ReportLayoutTest::dataFieldText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    QCOMPARE(DataField::defaultText(value), expected);
    DataField field(QStringLiteral("X"));
    QCOMPARE(field.displayText(value), expected);
    // A formatter replaces the default text entirely, so 7 becomes "[7]".
    field.setFormatter([](const QVariant &v) { return QStringLiteral("[%1]").arg(v.toString()); });
    QCOMPARE(field.displayText(QVariant(7)), QStringLiteral("[7]"));
}

void ReportLayoutTest::systemDataText_data()
{
    QTest::addColumn<SystemDataKind>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("date and time")
        << SystemDataKind::DateTime << QString() << QString() << "05/03/2024 14:05:09";
    QTest::newRow("date") << SystemDataKind::Date << QString() << QString() << "05/03/2024";
    QTest::newRow("time") << SystemDataKind::Time << QString() << QString() << "14:05:09";
    QTest::newRow("page") << SystemDataKind::PageNumber << QString() << QString() << "3";
    QTest::newRow("page with prefix")
        << SystemDataKind::PageNumber << "Pag.: " << QString() << "Pag.: 3";
    QTest::newRow("page of total")
        << SystemDataKind::PageOfTotal << QString() << QString() << "3 de 7";
    // A custom format takes %1 as the page and %2 as the total, after the prefix: "Página 3/7".
    QTest::newRow("own format") << SystemDataKind::PageOfTotal << "Página "
                                << "%1/%2"
                                << "Página 3/7";
}

void ReportLayoutTest::systemDataText()
{
    QFETCH(SystemDataKind, kind);
    QFETCH(QString, prefix);
    QFETCH(QString, format);
    QFETCH(QString, expected);

    SystemData data(SystemDataKind::Date);
    data.setDataKind(kind); // the default format follows the kind
    data.setText(prefix);
    if (!format.isEmpty())
        data.setFormat(format);
    // Formats 5 March 2024 at 14:05:09 on page 3 of 7; the prefix text comes before the formatted
    // value.
    QCOMPARE(data.displayText(QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9)), 3, 7), expected);
}

void ReportLayoutTest::imagePlacement_data()
{
    QTest::addColumn<ImageScaling>("scaling");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRectF>("expected"); // screen units from the band's corner
    QTest::addColumn<bool>("clipped");

    // The element: left 4, top 2, 145 by 61.
    QTest::newRow("stretched") << ImageScaling::Stretch << QSize(50, 50) << QRectF(4, 2, 145, 61)
                               << false;
    // 100 by 50 into 145 by 61: limited by the height, centred across.
    QTest::newRow("aspect kept") << ImageScaling::KeepAspect << QSize(100, 50)
                                 << QRectF(15.5, 2, 122, 61) << false;
    // None keeps the picture's own size at the element's corner.
    QTest::newRow("own size") << ImageScaling::None << QSize(40, 20) << QRectF(4, 2, 40, 20)
                              << false;
    // The 400-unit picture is wider than the 145-unit element, so its rectangle keeps full size
    // and a clip region is set.
    QTest::newRow("own size, cut")
        << ImageScaling::None << QSize(400, 20) << QRectF(4, 2, 400, 20) << true;
    // Without an image, no ImagePrimitive is drawn at all.
    QTest::newRow("no picture") << ImageScaling::Stretch << QSize() << QRectF() << false;
}

void ReportLayoutTest::imagePlacement()
{
    QFETCH(ImageScaling, scaling);
    QFETCH(QSize, picture);
    QFETCH(QRectF, expected);
    QFETCH(bool, clipped);

    Report report(Unit::ScreenUnits);
    report.setPrintIfEmpty(true);
    ImageElement &logo = report.addBand(BandType::PageHeader, 66).addImage(4, 2, 145, 61);
    logo.setScaling(scaling);
    if (picture.isValid()) {
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        logo.setImage(image);
    }
    const Page page = report.layout().pages.at(0);
    const ImagePrimitive *drawn = nullptr;
    for (const Primitive &primitive : page.primitives) {
        if (const auto *candidate = std::get_if<ImagePrimitive>(&primitive))
            drawn = candidate;
    }
    QCOMPARE(drawn != nullptr, picture.isValid());
    if (!drawn)
        return;
    const QPointF corner(10 * Mm, 10 * Mm);
    // Expected rects are in units from the band's corner, converted with Px and offset by the 10
    // mm margins; for "aspect kept" the scale min(145/100, 61/50) = 1.22 gives 122 by 61, centred
    // across at 4 + (145 − 122) / 2 = 15.5.
    const QRectF rect(corner + expected.topLeft() * Px, expected.size() * Px);
    COMPARE_NEAR(drawn->rect.left(), rect.left(), 0.001);
    COMPARE_NEAR(drawn->rect.top(), rect.top(), 0.001);
    COMPARE_NEAR(drawn->rect.width(), rect.width(), 0.001);
    COMPARE_NEAR(drawn->rect.height(), rect.height(), 0.001);
    // A non-empty clip marks a picture cut to the element's box.
    QCOMPARE(!drawn->clip.isEmpty(), clipped);
}

void ReportLayoutTest::beforePrintRunsOncePerLayout()
{
    Report report(Unit::Millimetres);
    report.setPrintIfEmpty(true);
    Band &header = report.addBand(BandType::PageHeader, 20);
    Label &company = header.addLabel(QString(), 15.6, 20.6, 113.2);
    header.addSystemData(SystemDataKind::PageOfTotal, 150, 0, 30); // needs two passes
    int calls = 0;
    // The callback receives the report being laid out and sets the label's text from the call
    // count.
    report.setBeforePrint([&](Report &printing) {
        ++calls;
        QCOMPARE(&printing, &report);
        company.setText(QStringLiteral("Empresa %1").arg(calls));
    });

    // Even though page-of-total needs a second pass, the callback runs once per layout() call: the
    // first layout prints "Empresa 1" and the second "Empresa 2".
    QVERIFY(report.layout().pages.at(0).findText(QStringLiteral("Empresa 1")));
    QCOMPARE(calls, 1);
    QVERIFY(report.layout().pages.at(0).findText(QStringLiteral("Empresa 2")));
    QCOMPARE(calls, 2);
}

// Uses QTEST_MAIN rather than the GUI-less variant, so a GUI application object exists for the
// fonts, text measuring and images used here.
QTEST_MAIN(ReportLayoutTest)
#include "tst_report_layout.moc"

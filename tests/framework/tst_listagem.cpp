/*
 * Qt Test cases for the listing report pages, checking the laid-out Document built from a plain
 * grid, a table view or a banded table view. Most cases fill a small in-memory table (Rows), bind
 * it to a data source and pass grid columns to a Listing. The Listing makes a page of the chosen
 * generation and calls CriaRelatorio on it; the case then lays out the report and measures the
 * page primitives in screen units converted back from points. printedTexts goes further and writes
 * a PDF and reads its text back, and logo runs against a host session. printButton inspects the
 * modal preview through a zero-delay timer, and widthsAsSeen widens a header section with the
 * mouse before building the page.
 */
#include "tests/module/HostSessionFixture.h"
#include "tests/platform/db/DbFixture.h"

#include "framework/GridListing.h"
#include "framework/QueryRowSource.h"
#include "framework/TF_Listagem.h"
#include "framework/TF_Listagem5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/PdfText.h"
#include "platform/report/preview/ReportPreview.h"
#include "platform/widgets/CxGridDBBandedTableView.h"
#include "platform/widgets/DBGrid.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <variant>

using namespace tavro;
using report::Document;
using report::Page;
using report::TextPrimitive;
using widgets::GridColumn;

namespace {
// Points per screen unit: 72 points against 96 screen units per inch, so 0.75.
constexpr qreal PointsPerUnit = 0.75;
// The 10 mm page margin in points, about 28.35; layout positions include it and unitsX takes it
// off again.
const qreal MarginPoints = 10 * 72.0 / 25.4;
// Band widths of A4 less 10 mm margins, in screen units.
const qreal PortraitWidth = 190 / 25.4 * 96;
// The landscape band, about 1046.9 units, against about 718.1 for portrait; the placement data is
// checked against these two limits.
const qreal LandscapeWidth = 277 / 25.4 * 96;

// Turns a page x position in points back into the designed left edge in screen units. For example,
// 35.85 points gives (35.85 - 28.35) / 0.75 = 10.
qreal unitsX(qreal points)
{
    return (points - MarginPoints) / PointsPerUnit;
}

// A width or height has no margin in it, so it is only scaled: 75 points gives 100 units.
qreal unitsW(qreal points)
{
    return points / PointsPerUnit;
}

// Builds a grid column whose name and title are the same text, so a test can find both the column
// and its printed title with one string.
GridColumn column(const QString &field, const QString &title, int width, bool visible = true)
{
    GridColumn c;
    c.name = title;
    c.fieldName = field;
    c.title = title;
    c.width = width;
    c.visible = visible;
    return c;
}

// The texts printed inside the first band of that type on the page, left to right.
std::vector<const TextPrimitive *> textsInBand(const Page &page, report::BandType type)
{
    // Only the first band of the type is used. For Detail this means the first data row, which is
    // why placement expects "Alfa" in every value.
    std::vector<const TextPrimitive *> found;
    const auto bands = page.bandsOf(type);
    if (bands.empty())
        return found;
    const QRectF band = bands.front()->rect;
    for (const TextPrimitive *text : page.texts()) {
        // The 0.01 tolerance keeps a text whose top lands a rounding error above the band's top; a
        // text counts as in the band when its top falls inside it.
        if (text->rect.top() >= band.top() - 0.01 && text->rect.top() < band.bottom())
            found.push_back(text);
    }
    // Sorted by left edge so that callers can compare the result in column order.
    std::sort(found.begin(), found.end(), [](const auto *a, const auto *b) {
        return a->rect.left() < b->rect.left();
    });
    return found;
}

// A small table of every field kind behind a grid, on an in-memory database.
struct Rows
{
    // The where text goes between the table name and ORDER BY. Empty lists both rows, and
    // emptyData passes "WHERE 1 = 0" to get an open query with no rows.
    explicit Rows(const QString &where = QString())
    {
        db.exec(QStringLiteral(
            "CREATE TABLE LISTA (CODIGO NUMBER(10), NOME VARCHAR2(60), VALOR NUMBER(15,2),"
            " EMISSAO DATE, OBS CLOB);"
            "INSERT INTO LISTA VALUES (7, 'Alfa', 1234.5, '2024-03-01 00:00:00', 'Primeira');"
            "INSERT INTO LISTA VALUES (8, 'Beta', NULL, NULL, 'Segunda');"));
        // Row 8 holds NULL in VALOR and EMISSAO so the tests can check how empty values are shown.
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSqlText(QStringLiteral("SELECT * FROM LISTA ") + where
                         + QStringLiteral(" ORDER BY CODIGO"));
        query.open();
        // With this display format the tests expect 1234.5 to be shown and printed as "1.234,50".
        query.fieldByName(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral("#,##0.00"));
        source.setDataSet(&query);
    }

    // Declared first so it is built before the query and destroyed after it; members are destroyed
    // in reverse order.
    DbFixture db;
    db::Query query;
    db::DataSource source;
};

enum class Variant { Listagem, Listagem5Grid, Listagem5View, Listagem5Banded };

// One listing of either generation, built from a grid of the variant's kind.
class Listing
{
public:
    // The page goes to the constructor that matches the widget: a table view or banded view goes
    // to TF_Listagem5, and a plain DBGrid goes to TF_Listagem or TF_Listagem5 depending on the
    // variant.
    Listing(Variant variant, db::DataSource *source, const QList<GridColumn> &columns)
    {
        if (variant == Variant::Listagem5View || variant == Variant::Listagem5Banded) {
            auto *view = variant == Variant::Listagem5View
                             ? new widgets::CxGridDBTableView(&m_parent)
                             : new widgets::CxGridDBBandedTableView(&m_parent);
            view->setDataSource(source);
            view->setColumns(columns);
            auto *page = new TF_Listagem5(&m_parent);
            // The cast picks the banded overload of CriaRelatorio for a banded view; any other
            // view takes the table-view overload.
            if (auto *banded = qobject_cast<widgets::CxGridDBBandedTableView *>(view))
                page->CriaRelatorio(banded);
            else
                page->CriaRelatorio(view);
            m_page = page;
        } else {
            auto *grid = new widgets::DBGrid(&m_parent);
            grid->setDataSource(source);
            grid->setColumns(columns);
            if (variant == Variant::Listagem) {
                auto *page = new TF_Listagem(&m_parent);
                page->CriaRelatorio(grid);
                m_page = page;
            } else {
                auto *page = new TF_Listagem5(&m_parent);
                page->CriaRelatorio(grid);
                m_page = page;
            }
        }
        // A fixed print date and time, so the footer's issue text reads back the same on every
        // run.
        report().setPrintDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
    }

    // True for every variant except Variant::Listagem; it picks the footer layout the test
    // expects.
    bool isDefault5() const { return std::holds_alternative<TF_Listagem5 *>(m_page); }

    // Runs f on whichever page type the variant holds. decltype(auto) lets a reference returned by
    // f come back as a reference and not a copy.
    template<typename F>
    decltype(auto) visit(F f) const
    {
        return std::visit([&](auto *page) -> decltype(auto) { return f(*page); }, m_page);
    }
    report::Report &report() const
    {
        return visit([](auto &page) -> report::Report & { return page.report(); });
    }
    report::Label &title() const
    {
        return visit([](auto &page) -> report::Label & { return *page.QRLabel1; });
    }
    report::ImageElement &logo() const
    {
        return visit([](auto &page) -> report::ImageElement & { return *page.QRImage1; });
    }
    report::Band &columnHeader() const
    {
        return visit([](auto &page) -> report::Band & { return *page.ColumnHeaderBand1; });
    }

private:
    // Parent of the grid and the page created in the constructor, so they are deleted with the
    // Listing. It must be a member so it outlives the raw pointers in m_page.
    QWidget m_parent;
    std::variant<TF_Listagem *, TF_Listagem5 *> m_page;
};

// Designed left edges of the footer's issue label, issue date and page label.
QList<qreal> designedFooterLefts(bool default5)
{
    // The first list is for TF_Listagem5 pages and the second for TF_Listagem; both put the third
    // label at 624.
    return default5 ? QList<qreal>{393, 451, 624} : QList<qreal>{435, 496, 624};
}
} // namespace

class ListagemTest : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void listedColumns_data();
    void listedColumns();
    void alignment_data();
    void alignment();
    void printedTexts_data();
    void printedTexts();
    void emptyData_data();
    void emptyData();
    void logo_data();
    void logo();
    void rowSource();
    void printButton_data();
    void printButton();
    void widthsAsSeen_data();
    void widthsAsSeen();
};

void ListagemTest::placement_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QList<int>>("widths");
    // Each lefts entry is the expected left edge in screen units, or -1 when that column must not
    // be printed at all.
    QTest::addColumn<QList<int>>("lefts"); // -1: left out
    QTest::addColumn<bool>("landscape");

    for (const auto &[variant, name] :
         {std::pair{Variant::Listagem, "grid"}, std::pair{Variant::Listagem5View, "table view"}}) {
        const QByteArray prefix = QByteArray(name) + ": ";
        // Columns are packed 10 units apart from a left edge of 10: 10 + 100 + 10 = 120 and 120 +
        // 200 + 10 = 330, ending at 480, inside the portrait band.
        QTest::newRow(prefix + "all fit portrait")
            << variant << QList<int>{100, 200, 150} << QList<int>{10, 120, 330} << false;
        // 330 + 388 = 718, just inside the portrait band of about 718.1, so the page stays
        // portrait.
        QTest::newRow(prefix + "last one ends on the band's edge")
            << variant << QList<int>{100, 200, 388} << QList<int>{10, 120, 330} << false;
        // The third column would end at 630 + 200 = 830, past the portrait band, so the page turns
        // to landscape, where 830 fits.
        QTest::newRow(prefix + "one column too many")
            << variant << QList<int>{300, 300, 200} << QList<int>{10, 320, 630} << true;
        // The 900-wide column would end at 1220, past even the landscape band of about 1046.9, so
        // it is skipped; the next column takes its place at 320.
        QTest::newRow(prefix + "too wide for landscape, a narrower one after it fits")
            << variant << QList<int>{300, 900, 200} << QList<int>{10, -1, 320} << true;
    }
    // 1100 is wider than the landscape band, so the first column is dropped and the second starts
    // at 10.
    QTest::newRow("table view: first column too wide")
        << Variant::Listagem5View << QList<int>{1100, 100} << QList<int>{-1, 10} << true;
    // The third column ends at 1030, inside the landscape band; the fourth would start at 1040 and
    // end past it, so it is left out.
    QTest::newRow("grid: landscape fills the wider band")
        << Variant::Listagem << QList<int>{400, 400, 200, 300} << QList<int>{10, 420, 830, -1}
        << true;
}

// Columns follow each other 10 units apart; the page turns once and the footer's right-hand
// texts follow the wider band.
void ListagemTest::placement()
{
    QFETCH(Variant, variant);
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, lefts);
    QFETCH(bool, landscape);

    Rows rows;
    QList<GridColumn> columns;
    for (int i = 0; i < widths.size(); ++i)
        columns << column(QStringLiteral("NOME"), QStringLiteral("T%1").arg(i), widths.at(i));
    Listing listing(variant, &rows.source, columns);
    const Document document = listing.report().layout();

    QCOMPARE(document.orientation == QPageLayout::Landscape, landscape);
    QVERIFY(!document.pages.empty());
    const Page &page = document.pages.front();
    // The values of the first data row, read before the titles are checked so that their count can
    // be matched against the printed titles.
    const auto values = textsInBand(page, report::BandType::Detail);
    QList<int> printedLefts;
    for (int i = 0; i < widths.size(); ++i) {
        const TextPrimitive *title = page.findText(QStringLiteral("T%1").arg(i));
        if (lefts.at(i) < 0) {
            QVERIFY2(!title, qPrintable(QStringLiteral("column %1 printed").arg(i)));
            continue;
        }
        QVERIFY(title);
        QCOMPARE(unitsX(title->rect.left()), qreal(lefts.at(i)));
        QCOMPARE(unitsW(title->rect.width()), qreal(widths.at(i)));
        printedLefts << lefts.at(i);
    }
    // Under each title, the value of the first row with the title's left and width.
    QCOMPARE(values.size(), size_t(printedLefts.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        QCOMPARE(values[i]->text, QStringLiteral("Alfa"));
        QCOMPARE(unitsX(values[i]->rect.left()), qreal(printedLefts.at(int(i))));
        QVERIFY(unitsX(values[i]->rect.right()) <= (landscape ? LandscapeWidth : PortraitWidth));
    }

    // On a landscape page, the footer texts the test checks are expected 328 units further right
    // than their designed positions.
    const qreal shift = landscape ? 328 : 0;
    const QList<qreal> designed = designedFooterLefts(listing.isDefault5());
    const QStringList names{QStringLiteral("QRLabel5"),
                            QStringLiteral("QRSysData1"),
                            QStringLiteral("QRLabel6")};
    for (int i = 0; i < names.size(); ++i) {
        const auto texts = page.textsOf(names.at(i));
        QCOMPARE(texts.size(), size_t(1));
        QCOMPARE(unitsX(texts.front()->rect.left()), designed.at(i) + shift);
    }
    const auto pageNumber = page.textsOf(QStringLiteral("QRSysData2"));
    QCOMPARE(pageNumber.size(), size_t(1));
    // The two page generations place the page number differently: TF_Listagem5 aligns its right
    // edge to the band, and TF_Listagem keeps a fixed left edge and a 42-unit width.
    if (listing.isDefault5()) {
        // Right-aligned to the band, whichever way the page stands.
        QCOMPARE(unitsX(pageNumber.front()->rect.right()),
                 landscape ? LandscapeWidth : PortraitWidth);
    } else {
        QCOMPARE(unitsX(pageNumber.front()->rect.left()), 676 + shift);
        QCOMPARE(unitsW(pageNumber.front()->rect.width()), qreal(42));
    }
}

void ListagemTest::listedColumns_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("lastLeft");

    const QStringList visible{QStringLiteral("Código"), QStringLiteral("Valor")};
    const QStringList all{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Valor")};
    // With NOME hidden, the listings that leave hidden columns out put Valor at 10 + 100 + 10 =
    // 120; the ones that list all columns put it after Nome, at 230.
    QTest::newRow("grid listing: visible only") << Variant::Listagem << visible << 120;
    QTest::newRow("grid-pack listing of a grid: all") << Variant::Listagem5Grid << all << 230;
    QTest::newRow("table view: all") << Variant::Listagem5View << all << 230;
    QTest::newRow("banded view: visible only") << Variant::Listagem5Banded << visible << 120;
}

// Hidden columns take no room when they are not listed.
void ListagemTest::listedColumns()
{
    QFETCH(Variant, variant);
    QFETCH(QStringList, titles);
    QFETCH(int, lastLeft);

    Rows rows;
    Listing listing(variant,
                    &rows.source,
                    {column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 100),
                     column(QStringLiteral("NOME"), QStringLiteral("Nome"), 100, false),
                     column(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100)});
    // Only the first page is inspected; two rows always fit on it.
    const Document document = listing.report().layout();
    QVERIFY(!document.pages.empty());
    QStringList printed;
    for (const TextPrimitive *text :
         textsInBand(document.pages.front(), report::BandType::ColumnHeader))
        printed << text->text;
    QCOMPARE(printed, titles);
    const TextPrimitive *last = document.pages.front().findText(QStringLiteral("Valor"));
    QVERIFY(last);
    QCOMPARE(unitsX(last->rect.left()), qreal(lastLeft));
}

void ListagemTest::alignment_data()
{
    QTest::addColumn<Variant>("variant");
    // Each string holds one letter per column, in the same order as the columns built in
    // alignment.
    QTest::addColumn<QString>("titleAlignments"); // one letter per column: L, C, R
    QTest::addColumn<QString>("valueAlignments");

    // Columns: integer, text, float, date, memo.
    QTest::newRow("grid listing: the column's own") << Variant::Listagem << "LRCLL"
                                                    << "RCLLL";
    // The two listings of a plain grid differ: only TF_Listagem follows the alignments set on the
    // columns, and the grid-pack page right-aligns its number columns.
    QTest::newRow("grid-pack listing of a grid: numbers right") << Variant::Listagem5Grid << "RLRLL"
                                                                << "RLRLL";
    QTest::newRow("table view: text and dates right too") << Variant::Listagem5View << "RRRRL"
                                                          << "RRRRL";
    QTest::newRow("banded view: text and dates right too") << Variant::Listagem5Banded << "RRRRL"
                                                           << "RRRRL";
}

void ListagemTest::alignment()
{
    QFETCH(Variant, variant);
    QFETCH(QString, titleAlignments);
    QFETCH(QString, valueAlignments);

    QList<GridColumn> columns{column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 100),
                              column(QStringLiteral("NOME"), QStringLiteral("Nome"), 100),
                              column(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100),
                              column(QStringLiteral("EMISSAO"), QStringLiteral("Emissão"), 100),
                              column(QStringLiteral("OBS"), QStringLiteral("Obs"), 100)};
    // The grid's own settings, which only the plain listing follows.
    columns[1].titleAlignment = Qt::AlignRight;
    // Set to differ from what the grid-pack pages choose, so the letters show whose setting was
    // used.
    columns[1].alignment = Qt::AlignHCenter;
    columns[2].titleAlignment = Qt::AlignHCenter;
    columns[2].alignment = Qt::AlignLeft;

    Rows rows;
    Listing listing(variant, &rows.source, columns);
    const Document document = listing.report().layout();
    QVERIFY(!document.pages.empty());
    const auto letters = [](const std::vector<const TextPrimitive *> &texts) {
        QString result;
        for (const TextPrimitive *text : texts) {
            const Qt::Alignment h = text->alignment & Qt::AlignHorizontal_Mask;
            // Right wins over centre; a text with neither flag, including one with no horizontal
            // flag at all, counts as left.
            result += h & Qt::AlignRight ? u'R' : h & Qt::AlignHCenter ? u'C' : u'L';
        }
        return result;
    };
    const Page &page = document.pages.front();
    QCOMPARE(letters(textsInBand(page, report::BandType::ColumnHeader)), titleAlignments);
    QCOMPARE(letters(textsInBand(page, report::BandType::Detail)), valueAlignments);
    // All column titles are expected in bold, whatever their alignment.
    for (const TextPrimitive *title : textsInBand(page, report::BandType::ColumnHeader))
        QVERIFY(title->font.bold());
}

void ListagemTest::printedTexts_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::newRow("grid listing") << Variant::Listagem;
    QTest::newRow("table view") << Variant::Listagem5View;
}

// What reaches the paper: the caller's title on the right, the rows as the grid shows them,
// the footer.
void ListagemTest::printedTexts()
{
    // The PDF's text can only be read back with the external pdftotext tool, so the case is
    // skipped where it is missing.
    if (!report::PdfText::available())
        QSKIP("pdftotext (poppler-utils) is not installed: PDF texts cannot be read back");
    QFETCH(Variant, variant);

    Rows rows;
    Listing listing(variant,
                    &rows.source,
                    {column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60),
                     column(QStringLiteral("NOME"), QStringLiteral("Razão social"), 200),
                     column(QStringLiteral("VALOR"), QStringLiteral("Valor"), 100),
                     column(QStringLiteral("EMISSAO"), QStringLiteral("Emissão"), 100)});
    // The caller's title goes into the listing's title label before the PDF is written.
    listing.title().setText(QStringLiteral("Listagem Empresas"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("listagem.pdf"));
    QString error;
    QVERIFY2(report::writePdf(listing.report(), file, &error), qPrintable(error));
    const auto pages = report::PdfText::pages(file, &error);
    QCOMPARE(pages.size(), 1);
    const report::PdfPageText &page = pages.front();

    const auto title = page.find(QStringLiteral("Listagem Empresas"));
    QVERIFY(title);
    // The title's right edge must lie within 3 points of the right margin, which shows it is
    // right-aligned on the page.
    QVERIFY(qAbs(title->right() - (page.size.width() - MarginPoints)) < 3);
    // The footer's label and value may be read back as one word: their texts are enough.
    const QString all = page.text();
    for (const QString &text : {QStringLiteral("TAVRO - Sistemas Corporativos"),
                                QStringLiteral("Emissão:"),
                                QStringLiteral("05/03/2024 14:30:00"),
                                QStringLiteral("Página: 1"),
                                QStringLiteral("Razão social"),
                                QStringLiteral("1.234,50"),
                                QStringLiteral("01/03/2024"),
                                QStringLiteral("Beta")})
        QVERIFY2(all.contains(text), qPrintable(text + QStringLiteral(" in ") + all));
}

void ListagemTest::emptyData_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<bool>("withDataSet");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("titles");

    // Each row gives the expected page count and the expected number of column-header elements.
    // Without a data set no titles are made at all.
    QTest::newRow("grid listing, no rows") << Variant::Listagem << true << 0 << 2;
    QTest::newRow("grid listing, no data set") << Variant::Listagem << false << 0 << 0;
    QTest::newRow("table view, no rows") << Variant::Listagem5View << true << 1 << 2;
    QTest::newRow("table view, no data set") << Variant::Listagem5View << false << 1 << 0;
}

// The grid-pack page prints its empty page; the plain one prints nothing. A grid without a
// data set gives a listing without columns.
void ListagemTest::emptyData()
{
    QFETCH(Variant, variant);
    QFETCH(bool, withDataSet);
    QFETCH(int, pages);
    QFETCH(int, titles);

    // The query opens with the right fields but no rows, so titles can still be built from its
    // fields.
    Rows rows(QStringLiteral("WHERE 1 = 0"));
    db::DataSource unbound;
    Listing listing(variant,
                    withDataSet ? &rows.source : &unbound,
                    {column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 100),
                     column(QStringLiteral("NOME"), QStringLiteral("Nome"), 100)});
    // Checked before layout: the number of elements CriaRelatorio put in the column header band.
    QCOMPARE(int(listing.columnHeader().elements().size()), titles);
    const Document document = listing.report().layout();
    QCOMPARE(int(document.pages.size()), pages);
    // When a page is printed it must have no detail band but must still show the QRLabel4 text.
    if (pages > 0) {
        QVERIFY(document.pages.front().bandsOf(report::BandType::Detail).empty());
        QVERIFY(!document.pages.front().textsOf(QStringLiteral("QRLabel4")).empty());
    }
}

void ListagemTest::logo_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QRectF>("frame"); // screen units
    // The expected logo frame in screen units; the two page generations place and size it
    // differently.
    QTest::newRow("grid listing") << Variant::Listagem << QRectF(2, 2, 146, 41);
    QTest::newRow("table view") << Variant::Listagem5View << QRectF(4, 2, 145, 61);
}

// The company's logo is read once per listing; without one the picture is empty, and a
// database that cannot be read leaves the listing without a logo.
void ListagemTest::logo()
{
    QFETCH(Variant, variant);
    QFETCH(QRectF, frame);

    HostSessionFixture suite;
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setHandle(suite.handle());
    suite.exec(
        QStringLiteral("CREATE TABLE LISTA (CODIGO NUMBER(10)); INSERT INTO LISTA VALUES (1);"));
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    // An anonymous block on the session's package, run with 1 before any listing is built; the
    // logo tests depend on the session state it leaves.
    query.setSqlText(QStringLiteral("BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(1); END;"));
    query.execSql();
    query.setSqlText(QStringLiteral("SELECT * FROM LISTA"));
    query.open();
    db::DataSource source;
    source.setDataSet(&query);
    const QList<GridColumn> columns{column(QStringLiteral("CODIGO"), QStringLiteral("C"), 50)};
    // Collects only the image primitives on the first page; a listing with no logo gives an empty
    // list.
    const auto images = [](const Document &document) {
        std::vector<report::ImagePrimitive> found;
        for (const auto &primitive : document.pages.front().primitives) {
            if (const auto *image = std::get_if<report::ImagePrimitive>(&primitive))
                found.push_back(*image);
        }
        return found;
    };

    Listing withLogo(variant, &source, columns);
    auto printed = images(withLogo.report().layout());
    QCOMPARE(printed.size(), size_t(1));
    const QRectF rect = printed.front().rect;
    // The top is converted like the left edge, since the top margin is also 10 mm.
    QCOMPARE(QRectF(unitsX(rect.left()),
                    (rect.top() - MarginPoints) / PointsPerUnit,
                    unitsW(rect.width()),
                    unitsW(rect.height())),
             frame);
    const QImage first = printed.front().image;

    // Taken away after the first print: the same listing keeps what it loaded.
    suite.exec(QStringLiteral("UPDATE TAVRO_FIS.EMPRESA SET LOGOTIPO = NULL"));
    printed = images(withLogo.report().layout());
    QCOMPARE(printed.size(), size_t(1));
    QCOMPARE(printed.front().image, first);

    // A new listing finds none; the designed picture does not stay.
    Listing withoutLogo(variant, &source, columns);
    // A picture set on the page before layout; the layout must still print none, and the picture
    // must be cleared.
    withoutLogo.logo().setImage(first);
    QVERIFY(images(withoutLogo.report().layout()).empty());
    QVERIFY(withoutLogo.logo().image().isNull());

    // The database cannot be read: printed all the same, without a logo.
    database.setHandle(nullptr);
    Listing failing(variant, &source, columns);
    failing.logo().setImage(first);
    const Document document = failing.report().layout();
    QCOMPARE(document.pages.size(), size_t(1));
    QVERIFY(images(document).empty());
}

// Rows by position, as the grid shows them, without moving the data set.
void ListagemTest::rowSource()
{
    Rows rows;
    // The current row is set before reading values; the final check shows value() never moves it.
    rows.query.setCurrentRow(1);
    framework::QueryRowSource shown(&rows.query);
    framework::QueryRowSource stored(&rows.query, framework::QueryRowSource::Values::Stored);

    QCOMPARE(shown.rowCount(), 2);
    // Field names are matched without regard to case: "valor" finds VALOR. The shown value uses
    // the display format, and the stored one keeps the number.
    QCOMPARE(shown.value(0, QStringLiteral("valor")), QVariant(QStringLiteral("1.234,50")));
    QCOMPARE(shown.value(0, QStringLiteral("EMISSAO")), QVariant(QStringLiteral("01/03/2024")));
    QCOMPARE(stored.value(0, QStringLiteral("VALOR")).toDouble(), 1234.5);
    // A NULL value, an unknown field and a row past the end (rowCount is 2, so row 2 is out of
    // range) all give a null QVariant.
    QVERIFY(shown.value(1, QStringLiteral("VALOR")).isNull());
    QVERIFY(shown.value(0, QStringLiteral("NAO_EXISTE")).isNull());
    QVERIFY(shown.value(2, QStringLiteral("NOME")).isNull());
    QCOMPARE(shown.value(1, QStringLiteral("NOME")), QVariant(QStringLiteral("Beta")));
    QCOMPARE(rows.query.currentRow(), 1);

    // Re-opened with other columns: the names still find their own fields.
    rows.query.setSqlText(QStringLiteral("SELECT NOME, CODIGO FROM LISTA ORDER BY CODIGO"));
    rows.query.open();
    QCOMPARE(shown.value(1, QStringLiteral("NOME")), QVariant(QStringLiteral("Beta")));
    QCOMPARE(shown.value(0, QStringLiteral("CODIGO")), QVariant(QStringLiteral("7")));
    QVERIFY(shown.value(0, QStringLiteral("VALOR")).isNull());

    rows.query.close();
    // A closed query reports no rows.
    QCOMPARE(shown.rowCount(), 0);
}

void ListagemTest::printButton_data()
{
    // One letter per place: G for the grid, T for the table view, B for the banded view; a dash
    // passes null. The first grid given is the one that is listed.
    QTest::addColumn<QString>("grids"); // which of grid, table view, banded view are given
    QTest::addColumn<QString>("windowTitle");
    QTest::addColumn<QStringList>("titles");

    const QStringList visible{QStringLiteral("Código")};
    const QStringList all{QStringLiteral("Código"), QStringLiteral("Nome")};
    QTest::newRow("grid first") << "GTB"
                                << "Listagem Empresas" << visible;
    QTest::newRow("table view next") << "-TB"
                                     << "Visualização" << all;
    QTest::newRow("banded view last") << "--B"
                                      << "Visualização" << visible;
    QTest::newRow("none") << "---"
                          << "" << QStringList();
}

// The print button's call: the listing is titled, previewed maximised at the page's width
// and with a PDF file as the first printer.
void ListagemTest::printButton()
{
    QFETCH(QString, grids);
    QFETCH(QString, windowTitle);
    QFETCH(QStringList, titles);

    Rows rows;
    const QList<GridColumn> columns{column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 100),
                                    column(QStringLiteral("NOME"),
                                           QStringLiteral("Nome"),
                                           100,
                                           false)};
    QWidget form;
    widgets::DBGrid grid(&form);
    widgets::CxGridDBTableView view(&form);
    widgets::CxGridDBBandedTableView banded(&form);
    // All three grids share one data source and one set of columns, with Nome hidden.
    for (widgets::DataGrid *each :
         std::initializer_list<widgets::DataGrid *>{&grid, &view, &banded}) {
        each->setDataSource(&rows.source);
        each->setColumns(columns);
    }

    struct Seen
    {
        bool shown = false;
        QString windowTitle;
        bool maximised = false;
        bool fitPage = false;
        bool pdfFirst = false;
        QString pdfName;
        QStringList titles;
        bool listingTitle = false;
    } seen;
    // ImprimeListagem shows the preview as a modal dialog and does not return until it closes.
    // This zero-delay timer fires inside the dialog's event loop, records what the preview shows,
    // and rejects it so the call can return.
    QTimer::singleShot(0, this, [&seen] {
        auto *preview = qobject_cast<report::ReportPreview *>(QApplication::activeModalWidget());
        // When no preview opens, the timer fires only on the processEvents after the call, finds
        // no modal widget, and leaves seen.shown false.
        if (!preview)
            return;
        seen.shown = true;
        seen.windowTitle = preview->windowTitle();
        seen.maximised = preview->windowState() & Qt::WindowMaximized;
        seen.fitPage = preview->previewWidget()->zoomMode() == QPrintPreviewWidget::FitToWidth;
        seen.pdfFirst = preview->printer()->outputFormat() == QPrinter::PdfFormat;
        seen.pdfName = QFileInfo(preview->printer()->outputFileName()).fileName();
        const Page &page = preview->document().pages.front();
        seen.listingTitle = page.findText(QStringLiteral("Listagem Empresas"));
        for (const TextPrimitive *text : textsInBand(page, report::BandType::ColumnHeader))
            seen.titles << text->text;
        preview->reject();
    });

    // The caller passes only "Empresas"; the test expects the listing's title to read "Listagem
    // Empresas".
    const bool listed = ImprimeListagem(grids.at(0) == u'G' ? &grid : nullptr,
                                        grids.at(1) == u'T' ? &view : nullptr,
                                        grids.at(2) == u'B' ? &banded : nullptr,
                                        QStringLiteral("Empresas"),
                                        &form);
    QCoreApplication::processEvents();
    // An empty expected caption marks the case where nothing is listed, and the call must then
    // return false.
    QCOMPARE(listed, !windowTitle.isEmpty());
    QCOMPARE(seen.shown, listed);
    if (!listed)
        return;
    QCOMPARE(seen.windowTitle, windowTitle);
    QVERIFY(seen.maximised);
    QVERIFY(seen.fitPage);
    QVERIFY(seen.pdfFirst);
    // Named after what is listed, whatever the preview's caption.
    QCOMPARE(seen.pdfName, QStringLiteral("Listagem Empresas.pdf"));
    QVERIFY(seen.listingTitle);
    QCOMPARE(seen.titles, titles);
}

void ListagemTest::widthsAsSeen_data()
{
    QTest::addColumn<bool>("tableView");
    QTest::newRow("plain grid") << false;
    QTest::newRow("table view") << true;
}

// A column the user dragged wider prints at the width on screen; a hidden one keeps the
// width it was designed with.
void ListagemTest::widthsAsSeen()
{
    QFETCH(bool, tableView);
    Rows rows;
    QWidget window;
    window.resize(600, 300);
    // The two kinds are built behind the common DataGrid type, so the resize, data source and
    // columns are set the same way for both.
    widgets::DataGrid *grid = tableView ? static_cast<widgets::DataGrid *>(
                                  new widgets::CxGridDBTableView(&window))
                                        : new widgets::DBGrid(&window);
    grid->resize(580, 280);
    grid->setDataSource(&rows.source);
    grid->setColumns({column(QStringLiteral("CODIGO"), QStringLiteral("Código"), 100),
                      column(QStringLiteral("VALOR"), QStringLiteral("Valor"), 70, false),
                      column(QStringLiteral("NOME"), QStringLiteral("Nome"), 90)});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The user drags the right edge of the first title 60 pixels to the right.
    QHeaderView *header = grid->horizontalHeader();
    // The last pixel of the first section, which is where a press starts resizing it.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int middle = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, middle));
    QTest::mouseMove(header->viewport(), QPoint(edge + 60, middle));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, middle));
    // 100 + 60: the drag widened the first column by exactly the distance moved.
    QCOMPARE(header->sectionSize(0), 160);

    // Built without a parent and owned by the unique_ptr. Each page is held as its own type until
    // CriaRelatorio has run, then moved into the common base pointer.
    std::unique_ptr<ListingReportPage> page;
    if (tableView) {
        auto listing = std::make_unique<TF_Listagem5>();
        listing->CriaRelatorio(static_cast<widgets::CxGridDBTableView *>(grid));
        page = std::move(listing);
    } else {
        auto listing = std::make_unique<TF_Listagem>();
        listing->CriaRelatorio(static_cast<widgets::DBGrid *>(grid));
        page = std::move(listing);
    }
    QList<qreal> widths;
    // The widths of the header band's elements, in band order; they are compared against the
    // widths seen on screen.
    for (const auto &element : page->ColumnHeaderBand1->elements())
        widths << element->width();
    // The plain grid's listing leaves hidden columns out; the table view's prints them.
    QCOMPARE(widths, tableView ? (QList<qreal>{160, 70, 90}) : (QList<qreal>{160, 90}));
}

// QTEST_MAIN creates the application object and runs every private slot. The moc include below is
// needed because ListagemTest is declared with Q_OBJECT in this file.
QTEST_MAIN(ListagemTest)

#include "tst_listagem.moc"

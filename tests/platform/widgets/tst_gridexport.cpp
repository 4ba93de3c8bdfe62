/*
 * Tests exporting what a DBGrid shows to semicolon-separated CSV and to .xlsx. The Shown grid
 * loads three rows with accents, quotes, semicolons, a line break and nulls, hides one column and
 * moves another. Each export is read back and compared with shownGridTable of the same grid.
 * csvCell is checked on single values. The spreadsheet is read back through the external unzip
 * tool and QXmlStreamReader, and that test is skipped when unzip is missing. Other slots check
 * that a progress callback returning false leaves an existing file untouched, and that a path in a
 * missing folder fails with a message.
 */
#include "tests/common/CsvReader.h"
#include "tests/common/GridText.h"
#include "tests/platform/widgets/WidgetsFixture.h"

#include "platform/widgets/DBGrid.h"
#include "platform/widgets/GridExport.h"
#include "platform/widgets/GridModel.h"

#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using tavro::widgets::DBGrid;
using tavro::widgets::ExportFormat;
using tavro::widgets::ExportResult;
using tavro::widgets::GridColumn;
using tavro::widgets::GridExport;

namespace {

// Values a spreadsheet cell must survive: accents, quotes, ';', line breaks.
QString awkwardScript()
{
    // Row 1's OBS holds both quotes and a semicolon, row 2's OBS a real line feed made with
    // char(10), and row 3's name a semicolon. Together they reach every quoting case of csvCell.
    // SALDO is NULL in row 2, and OBS is NULL in row 3.
    return QStringLiteral(
        "CREATE TABLE TAVRO.PESSOA (CODIGO NUMBER(10) PRIMARY KEY, NOME VARCHAR2(60),"
        " UF VARCHAR2(2), SALDO NUMBER(15,2), OBS VARCHAR2(200));"
        "INSERT INTO TAVRO.PESSOA VALUES (1, 'Frigorífico São João', 'MS', 1234.5,"
        " 'diz \"ótimo\"; paga em dia');"
        "INSERT INTO TAVRO.PESSOA VALUES (2, 'Açougue Bom Preço', 'SP', NULL,"
        " 'linha um' || char(10) || 'linha dois');"
        "INSERT INTO TAVRO.PESSOA VALUES (3, 'Zé; Filhos', 'GO', -7, NULL);");
}

// Every column is 90 pixels wide and named "DBGrid1" plus its field. Pass visible as false to hide
// one.
GridColumn column(const QString &field, const QString &title, bool visible = true)
{
    GridColumn c;
    c.name = "DBGrid1"_L1 + field;
    c.fieldName = field;
    c.title = title;
    c.width = 90;
    c.visible = visible;
    return c;
}

// Runs unzip with -p, which prints one archive member to standard output. It waits up to 30
// seconds and returns whatever was printed.
QByteArray unzipped(const QString &archive, const QString &member)
{
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, archive, member});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

// The first sheet of an .xlsx as texts (numbers as written), by cell position.
QList<QStringList> readXlsx(const QString &fileName)
{
    QStringList shared;
    QXmlStreamReader strings(unzipped(fileName, u"xl/sharedStrings.xml"_s));
    QString current;
    // The first pass joins the t texts of each si element into one shared string, so a cell's
    // string index points into this list by order.
    while (!strings.atEnd()) {
        strings.readNext();
        if (strings.isStartElement() && strings.name() == "si"_L1)
            current.clear();
        else if (strings.isStartElement() && strings.name() == "t"_L1)
            current += strings.readElementText();
        else if (strings.isEndElement() && strings.name() == "si"_L1)
            shared << current;
    }
    QList<QStringList> rows;
    QXmlStreamReader sheet(unzipped(fileName, u"xl/worksheets/sheet1.xml"_s));
    QString type;
    int columnIndex = 0;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == "row"_L1) {
            rows << QStringList();
        } else if (sheet.isStartElement() && sheet.name() == "c"_L1) {
            type = sheet.attributes().value("t"_L1).toString();
            const QString ref = sheet.attributes().value("r"_L1).toString();
            // The column comes from the first letter of the cell reference: A gives 0, D gives 3.
            // This covers the four exported columns.
            columnIndex = ref.at(0).unicode() - u'A';
        } else if (sheet.isStartElement() && sheet.name() == "v"_L1) {
            const QString value = sheet.readElementText();
            QStringList &row = rows.last();
            while (row.size() <= columnIndex)
                row << QString();
            // A cell with type s holds an index into the shared strings. Any other cell holds its
            // value as written, such as a number.
            row[columnIndex] = type == "s"_L1 ? shared.value(value.toInt()) : value;
        }
    }
    // An empty cell is not written: rows are as wide as the titles.
    for (QStringList &row : rows) {
        // Empty cells are not written, so each row is padded to the width of the first row, the
        // titles.
        while (!rows.isEmpty() && row.size() < rows.first().size())
            row << QString();
    }
    return rows;
}

} // namespace

class TestGridExport : public QObject
{
    Q_OBJECT

    // A grid of the awkward rows with the balance column hidden and the state column
    // dragged in front of the name: what the export must follow.
    struct Shown
    {
        // The fixture is built from the awkward script, so the grid shows those three rows.
        WidgetsFixture fixture{awkwardScript()};
        DBGrid grid;
        Shown()
        {
            grid.setColumns({column(u"CODIGO"_s, u"Código"_s),
                             column(u"NOME"_s, u"Razão Social"_s),
                             column(u"UF"_s, u"UF"_s),
                             column(u"SALDO"_s, u"Saldo"_s, false),
                             column(u"OBS"_s, u"Observação; \"livre\""_s)});
            grid.setDataSource(&fixture.source);
            fixture.query.open();
            // Moves UF in front of the name on screen only. The export must follow this order:
            // Código, UF, Razão Social, Observação, with hidden SALDO left out.
            grid.horizontalHeader()->moveSection(2, 1);
        }
    };

private slots:
    void csvCellQuotesOnlyWhatNeedsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain, accents") << u"São João"_s << u"São João"_s;
        QTest::newRow("semicolon") << u"a;b"_s << u"\"a;b\""_s;
        QTest::newRow("quotes doubled") << u"diz \"sim\""_s << u"\"diz \"\"sim\"\"\""_s;
        QTest::newRow("line break") << u"um\ndois"_s << u"\"um\ndois\""_s;
        // An empty value is written with no quotes at all.
        QTest::newRow("empty") << QString() << QString();
    }

    void csvCellQuotesOnlyWhatNeedsIt()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(GridExport::csvCell(text), written);
    }

    void csvReadsBackAsTheGridShows()
    {
        Shown shown;
        QTemporaryDir dir;
        const QString file = dir.filePath(u"empresas.csv"_s);
        QString error;
        // formatFor picks the format from the file name; for example, .xlsx gives Xlsx.
        QCOMPARE(GridExport::write(shown.grid, file, GridExport::formatFor(file), &error),
                 ExportResult::Written);
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // The file must begin with these three bytes, so they are stripped before the text is
        // parsed.
        QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no UTF-8 byte-order mark");
        const QList<QStringList> rows = readSemicolonCsv(QString::fromUtf8(bytes.mid(3)));
        const QList<QStringList> expected = shownGridTable(shown.grid);
        QCOMPARE(rows, expected);
        QCOMPARE(rows.first(),
                 (QStringList{u"Código"_s, u"UF"_s, u"Razão Social"_s, u"Observação; \"livre\""_s}));
        // Row 2 is the second data row, after the titles. Its fourth column is OBS, whose line
        // break must survive quoting.
        QCOMPARE(rows.at(2).at(3), u"linha um\nlinha dois"_s);
    }

    void spreadsheetReadsBackAsTheGridShows()
    {
        if (QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
            QSKIP("unzip is not installed: the spreadsheet cannot be read back");
        Shown shown;
        QTemporaryDir dir;
        const QString file = dir.filePath(u"empresas.xlsx"_s);
        QCOMPARE(GridExport::formatFor(file), ExportFormat::Xlsx);
        QString error;
        QCOMPARE(GridExport::write(shown.grid, file, ExportFormat::Xlsx, &error),
                 ExportResult::Written);
        // After reporting Written, no file named with .part added is left beside the export.
        QVERIFY(!QFile::exists(file + u".part"_s));
        const QList<QStringList> rows = readXlsx(file);
        // The codes are numbers in the sheet, written as the grid shows them.
        QCOMPARE(rows, shownGridTable(shown.grid));
    }

    void cancelledExportLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("csv") << u"lista.csv"_s;
        QTest::newRow("xlsx") << u"lista.xlsx"_s;
    }

    void cancelledExportLeavesTheOldFile()
    {
        QFETCH(QString, name);
        Shown shown;
        QTemporaryDir dir;
        const QString file = dir.filePath(name);
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("antigo");
        old.close();
        int calls = 0;
        // The callback refuses on its first call, so the export stops early.
        const ExportResult result = GridExport::write(shown.grid,
                                                      file,
                                                      GridExport::formatFor(file),
                                                      nullptr,
                                                      [&calls](int) {
                                                          ++calls;
                                                          return false;
                                                      });
        QCOMPARE(result, ExportResult::Cancelled);
        // At least one call proves the callback was asked, so the cancel came from it.
        QVERIFY(calls > 0);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("antigo"));
        // The folder holds only the old file, which means nothing partial is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{name});
    }

    void unwritableFolderFails()
    {
        Shown shown;
        QString error;
        // The folder does not exist, so the write reports Failed and fills in the error text.
        QCOMPARE(GridExport::write(shown.grid, u"/nao/existe/lista.csv"_s, ExportFormat::Csv, &error),
                 ExportResult::Failed);
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"

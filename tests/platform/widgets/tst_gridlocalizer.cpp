/*
 * Checks that the grid localizer reads an INI-style translation file, lists its section headers as
 * languages and picks one by position. It also checks that the grid's no-data text follows the
 * chosen language only while the localizer is active and installed as the shared instance, and
 * falls back to the built-in text otherwise.
 */
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridLocalizer.h"

#include <QTemporaryDir>
#include <QTest>

using tavro::widgets::DataGrid;
using tavro::widgets::GridLocalizer;

class TestGridLocalizer : public QObject
{
    Q_OBJECT

private:
    // Writes the bytes unchanged into the per-test temporary folder and returns the path. Every
    // call uses the same file name, so a later call replaces the earlier content.
    QString writeFile(const QByteArray &content)
    {
        const QString path = m_dir.filePath(QStringLiteral("traducao.ini"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // Removed together with its files when the test object is destroyed.
    QTemporaryDir m_dir;

private slots:
    // Runs after every test function and every data row. It keeps a stack-allocated localizer from
    // staying installed as the shared instance after it has gone out of scope.
    void cleanup() { GridLocalizer::setInstance(nullptr); }

    void selectsByPositionInTheFile_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("second") << 1 << "<Nenhum registro>";
        // Index 7 with three sections selects the third one, so any out-of-range position falls on
        // the last language.
        QTest::newRow("past the end takes the last") << 7 << "<Sin datos>";
        QTest::newRow("first") << 0 << "<No data>";
    }

    void selectsByPositionInTheFile()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        // Written on Windows: single-byte code page, CR LF.
        GridLocalizer localizer;
        QVERIFY(localizer.loadFromFile(
            writeFile("[English]\r\nscxGridNoDataInfoText=<No data>\r\n"
                      "[Portuguese (Brazil)]\r\nscxGridNoDataInfoText=<Nenhum registro>\r\n"
                      "; comment\r\n[Espa\xf1ol]\r\nscxGridNoDataInfoText=<Sin datos>\r\n")));
        // The last header holds one high byte. It must come back as the ñ of Español, which
        // reading the file as UTF-8 would not give.
        QCOMPARE(localizer.languages().last(), QStringLiteral("Español"));
        localizer.selectLanguage(index);
        // A language is selected but the localizer is not yet active, so the fallback argument
        // (empty here) is returned.
        QCOMPARE(localizer.text(QStringLiteral("scxGridNoDataInfoText"), QString()), QString());
        localizer.setActive(true);
        GridLocalizer::setInstance(&localizer);
        QCOMPARE(DataGrid::noDataText(), text);
        // A key that is absent from the file yields the caller's fallback.
        QCOMPARE(localizer.text(QStringLiteral("desconhecida"), QStringLiteral("x")),
                 QStringLiteral("x"));
    }

    void missingFileLoadsNothing()
    {
        GridLocalizer localizer;
        QVERIFY(!localizer.loadFromFile(m_dir.filePath(QStringLiteral("nada.ini"))));
        // No localizer is installed, so the grid uses its built-in text whether or not the load
        // failed.
        QCOMPARE(DataGrid::noDataText(), QStringLiteral("<Sem dados para exibir>"));
    }
};

QTEST_MAIN(TestGridLocalizer)
#include "tst_gridlocalizer.moc"

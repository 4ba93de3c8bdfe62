/*
 * Checks that each family in the data rows, after SubstituiFontesProjeto has run, has exactly one
 * Qt substitute, Liberation Sans, and that a font built from that family really resolves to it.
 */
#include "module/core/DesignFonts.h"

#include <QFontInfo>
#include <QTest>

using namespace Qt::StringLiterals;

class TestDesignFonts : public QObject
{
    Q_OBJECT

private slots:
    void designedNamesResolveToLiberation_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("windows") << u"MS Sans Serif"_s;
        QTest::newRow("listings") << u"Arial"_s;
        QTest::newRow("listing titles") << u"Tahoma"_s;
    }

    void designedNamesResolveToLiberation()
    {
        QFETCH(QString, family);
        // Called twice so that the size check proves a repeated call adds no duplicate substitute.
        SubstituiFontesProjeto();
        SubstituiFontesProjeto();
        const QStringList substitutes = QFont::substitutes(family);
        QCOMPARE(substitutes.size(), 1);
        QCOMPARE(substitutes.first().toLower(), u"liberation sans"_s);
        QCOMPARE(QFontInfo(QFont(family, 8)).family(), u"Liberation Sans"_s);
    }
};

QTEST_MAIN(TestDesignFonts)
#include "tst_designfonts.moc"

/*
 * Compares the list of company columns that the window writes with the real company table of the
 * suite's database. The list must have 194 entries, with no duplicates, and start with
 * CODIGO_EMPRESA. Any entry that the table lacks is collected and printed in the failure message,
 * so one run reports every missing column.
 */
#include "company/CompanyCatalogue.h"
#include "tests/suite/SuiteSqlHelpers.h"

#include <QSet>
#include <QTest>

using namespace suitetest;

class TestCompanyCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Every column the company window writes is a column of the suite's company table.
    void companyTableHoldsTheWholeCatalogue()
    {
        const QStringList &catalogue = tavro::company::companyCatalogueColumns();
        QCOMPARE(catalogue.size(), 194);
        // Building a set from the list and finding the same size, 194, proves that no column name
        // appears twice.
        QCOMPARE(QSet<QString>(catalogue.begin(), catalogue.end()).size(), 194);
        QCOMPARE(catalogue.first(), QStringLiteral("CODIGO_EMPRESA"));

        auto connection = suiteDatabase(false);
        const auto columns = columnsOf(*connection, QStringLiteral("TAVRO_FIS.EMPRESA"));
        QStringList missing;
        for (const QString &column : catalogue) {
            if (!columns.contains(column))
                missing << column;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TestCompanyCatalogue)
#include "tst_companycatalogue.moc"

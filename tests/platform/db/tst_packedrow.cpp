#include "platform/db/PackedRow.h"
#include "platform/db/RowArena.h"

#include <QTest>

#include <limits>

using namespace tavro::db;

// Rows are packed as they are read and unpacked when a cell is shown: every value must
// come back as it went in, at any column of a wide row.
class TestPackedRow : public QObject
{
    Q_OBJECT

private slots:
    void valuesComeBackAsTheyWent_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("null") << QVariant();
        QTest::newRow("zero") << QVariant(qlonglong(0));
        QTest::newRow("negative") << QVariant(qlonglong(-123456789));
        QTest::newRow("largest") << QVariant(std::numeric_limits<qlonglong>::max());
        QTest::newRow("smallest") << QVariant(std::numeric_limits<qlonglong>::min());
        QTest::newRow("float") << QVariant(1234567.891);
        QTest::newRow("negative float") << QVariant(-0.25);
        QTest::newRow("text with accents") << QVariant(QStringLiteral("São João d'Aliança"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("long text") << QVariant(QString(70000, u'x'));
        QTest::newRow("blob") << QVariant(QByteArray("\0\1\2\377", 4));
        QTest::newRow("date") << QVariant(QDateTime(QDate(1980, 2, 3), QTime(4, 5, 6)));
        QTest::newRow("date before 1970")
            << QVariant(QDateTime(QDate(1899, 12, 30), QTime(23, 59, 59)));
        QTest::newRow("other type") << QVariant(QDate(2024, 5, 6));
    }

    void valuesComeBackAsTheyWent()
    {
        QFETCH(QVariant, value);
        // Placed at each column of a row wider than a checkpoint step, among other values.
        for (const int at : {0, 15, 16, 17, 40, 299}) {
            QList<QVariant> values;
            for (int c = 0; c < 300; ++c)
                values << (c % 3 == 0 ? QVariant() : QVariant(QStringLiteral("c%1").arg(c)));
            values[at] = value;
            RowArena arena;
            PackedRowBuilder builder;
            builder.start(int(values.size()), &arena);
            for (const QVariant &v : values)
                builder.addValue(v);
            const PackedRow inArena = builder.finish();
            const PackedRow alone = PackedRow::fromValues(values);
            for (const PackedRow &row : {inArena, alone}) {
                QCOMPARE(row.columnCount(), 300);
                QCOMPARE(row.value(at), value);
                QCOMPARE(row.value(at).typeId(), value.typeId());
                QCOMPARE(row.isNullAt(at), !value.isValid());
                QCOMPARE(row.value(at + 1 < 300 ? at + 1 : at - 1),
                         values.at(at + 1 < 300 ? at + 1 : at - 1));
            }
        }
    }

    void copiesShareOneBlockUntilReplaced()
    {
        const PackedRow read = PackedRow::fromValues({qlonglong(1), QStringLiteral("a")});
        PackedRow current = read;
        QVERIFY(current.sharesBlockWith(read));
        current = PackedRow::fromValues({qlonglong(1), QStringLiteral("b")});
        QVERIFY(!current.sharesBlockWith(read));
        QCOMPARE(read.value(1).toString(), u"a");
        QCOMPARE(current.value(1).toString(), u"b");
        QVERIFY(!read.value(5).isValid()); // beyond the last column
    }

    // A NULL takes a byte and a small number two: the row is smaller than its numbers alone
    // would be as eight-byte values.
    void cellsAreCompact()
    {
        QList<QVariant> values;
        for (int c = 0; c < 100; ++c)
            values << (c % 2 ? QVariant() : QVariant(qlonglong(c)));
        const PackedRow row = PackedRow::fromValues(values);
        QVERIFY2(row.byteSize() < qsizetype(50 * sizeof(qint64)),
                 qPrintable(QString::number(row.byteSize())));
    }
};

QTEST_GUILESS_MAIN(TestPackedRow)
#include "tst_packedrow.moc"

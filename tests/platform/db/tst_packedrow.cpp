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
        // Numbers and lengths up to 30 live in the tag byte; 31 and above follow it.
        QTest::newRow("largest small number") << QVariant(qlonglong(15));
        QTest::newRow("smallest small number") << QVariant(qlonglong(-15));
        QTest::newRow("first number after the tag") << QVariant(qlonglong(-16));
        QTest::newRow("second number after the tag") << QVariant(qlonglong(16));
        QTest::newRow("largest") << QVariant(std::numeric_limits<qlonglong>::max());
        QTest::newRow("smallest") << QVariant(std::numeric_limits<qlonglong>::min());
        QTest::newRow("float") << QVariant(1234567.891);
        QTest::newRow("negative float") << QVariant(-0.25);
        QTest::newRow("text with accents") << QVariant(QStringLiteral("São João d'Aliança"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("text of 30 bytes") << QVariant(QString(30, u'x'));
        QTest::newRow("text of 31 bytes") << QVariant(QString(31, u'x'));
        QTest::newRow("text of 15 accented letters") << QVariant(QString(15, u'ç'));
        QTest::newRow("long text") << QVariant(QString(70000, u'x'));
        QTest::newRow("blob") << QVariant(QByteArray("\0\1\2\377", 4));
        QTest::newRow("empty blob") << QVariant(QByteArray(""));
        QTest::newRow("blob of 31 bytes") << QVariant(QByteArray(31, '\0'));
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

    // A data set's rows are packed end to end in its arena's chunks: rows of every size,
    // one after the other across chunk boundaries (and rows larger than a chunk), each read
    // back whole.
    void rowsAcrossArenaChunks_data()
    {
        QTest::addColumn<QList<QVariant>>("row");
        QTest::newRow("nulls only") << QList<QVariant>{QVariant(), QVariant(), QVariant()};
        QTest::newRow("empty texts")
            << QList<QVariant>{QString(""), QVariant(), QString(""), QByteArray("")};
        QTest::newRow("postal code") << QList<QVariant>{QStringLiteral("01001-000"),
                                                        QStringLiteral("Praça da Sé"),
                                                        QStringLiteral("São Paulo"),
                                                        QStringLiteral("SP")};
        QTest::newRow("numbers and a date")
            << QList<QVariant>{qlonglong(7),
                               qlonglong(-1234567890123),
                               3.5,
                               QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59))};
        QTest::newRow("text longer than a first chunk")
            << QList<QVariant>{qlonglong(1), QString(20000, u'é'), QVariant()};
        QTest::newRow("blob larger than a huge page")
            << QList<QVariant>{QByteArray(3 * 1024 * 1024, '\x7f'), qlonglong(2)};
    }

    void rowsAcrossArenaChunks()
    {
        QFETCH(QList<QVariant>, row);
        RowArena arena;
        PackedRowBuilder builder;
        // Each row differs from the last by a number of its own and a text that grows and
        // shrinks, so that rows end at every offset of a chunk.
        const qsizetype rowCount = row.first().toByteArray().size() > 1024 * 1024 ? 3 : 4000;
        // The second time in the chunks the first let go, as a data set re-opened.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<PackedRow> rows;
            for (qsizetype r = 0; r < rowCount; ++r) {
                builder.start(int(row.size()) + 2, &arena);
                for (const QVariant &value : row)
                    builder.addValue(value);
                builder.addInteger(r + pass);
                const QByteArray text((r + pass) % 97, 'a');
                builder.addText(text.constData(), text.size());
                rows.push_back(builder.finish());
            }
            QVERIFY(arena.bytesReserved() > 16 * 1024);
            for (qsizetype r = 0; r < rowCount; ++r) {
                const PackedRow &packed = rows[size_t(r)];
                QCOMPARE(packed.columnCount(), row.size() + 2);
                for (int c = 0; c < row.size(); ++c)
                    QCOMPARE(packed.value(c), row.at(c));
                QCOMPARE(packed.value(int(row.size())).toLongLong(), r + pass);
                QCOMPARE(packed.value(int(row.size()) + 1).toString(),
                         QString((r + pass) % 97, u'a'));
            }
            rows.clear();
            arena.clear();
            QCOMPARE(arena.bytesReserved(), std::size_t(0));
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

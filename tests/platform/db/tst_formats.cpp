/*
 * Data-driven Qt tests for the text helpers that format and read values with a decimal comma and a
 * dot as the thousands separator. formatFloat and formatDateTime render values through a format
 * string. parseDate and parseFloat read such text back, giving a null QDateTime or an empty
 * optional on failure. fieldTypeFromDeclaration maps declared column types to FieldType, and
 * coerce converts a value to a FieldType. Each *_data slot fills a table that QTest runs row by
 * row through the slot of the same name, so its column names and types must match that slot's
 * QFETCH calls.
 */
#include "platform/core/Errors.h"
#include "platform/db/FieldType.h"
#include "platform/db/Formats.h"

#include <QTest>

using namespace tavro::db;

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void floats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The format string writes '.' for decimals and ',' for grouping, but the expected text
        // uses a decimal comma, so only the output follows the comma-and-dot convention.
        QTest::newRow("rate") << "##0.00" << 5.0 << "5,00";
        // 2.345 has no exact binary value, so expecting "2,35" pins the rounding of halves to go
        // upward on the decimal digits as written.
        QTest::newRow("rate rounds half up") << "##0.00" << 2.345 << "2,35";
        QTest::newRow("thousands") << "###,###,##0.00" << 1234567.891 << "1.234.567,89";
        // Grouping adds no separator to a value under one, and the mandatory 0 still shows: 0.5
        // gives "0,50".
        QTest::newRow("small with thousands") << "###,###,##0.00" << 0.5 << "0,50";
        // A single ',' before the integer digits is enough to group every three digits, and the
        // four 0 decimals pad 12345.6 to "12.345,6000".
        QTest::newRow("four decimals") << "#,0.0000" << 12345.6 << "12.345,6000";
        QTest::newRow("three decimals") << "###0.000" << 5102.0 << "5102,000";
        QTest::newRow("negative") << "##0.00" << -3.1 << "-3,10";
        // -0.001 rounds to zero at two decimals and the sign is dropped, so the text is "0,00" and
        // not "-0,00".
        QTest::newRow("negative rounding to zero") << "##0.00" << -0.001 << "0,00";
        // '#' decimals are optional: 2.5 keeps its one decimal and the unused second place is left
        // out.
        QTest::newRow("optional decimals") << "0.##" << 2.5 << "2,5";
        QTest::newRow("count") << ",0" << 1234.0 << "1.234";
        // Quoted text is copied without its quotes, and the blank that follows it stays before the
        // number.
        QTest::newRow("literal prefix") << "'Total:' ,0" << 12.0 << "Total: 12";
        // A ';' splits the format into a positive and a negative section; the negative one prints
        // the absolute value inside its own literal parentheses, with no minus sign.
        QTest::newRow("negative section") << "0.00;(0.00)" << -2.0 << "(2,00)";
    }

    void floats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatFloat(format, value), text);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("short") << "dd/mm/yyyy"
                               << "05/03/2024";
        QTest::newRow("with time") << "dd/mm/yyyy hh:nn:ss"
                                   << "05/03/2024 14:07:09";
        // "mm" right after an hour field stands for minutes (07) and not the month (03).
        QTest::newRow("m after hour is minutes") << "hh:mm"
                                                 << "14:07";
        // Quoted text stays literal even though it holds the format letter d, and "mmmm" gives the
        // month's full name.
        QTest::newRow("literal letters") << "dd 'de' mmmm"
                                         << "05 de março";
    }

    void dates()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        // Every dates row formats the same instant, 5 March 2024 at 14:07:09, so the rows differ
        // only in their format.
        const QDateTime value(QDate(2024, 3, 5), QTime(14, 7, 9));
        QCOMPARE(formatDateTime(format, value), text);
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("full") << "31/12/2023" << QDateTime(QDate(2023, 12, 31), QTime(0, 0));
        QTest::newRow("short parts") << "1/2/2024" << QDateTime(QDate(2024, 2, 1), QTime(0, 0));
        // The day comes first, and a two-digit year 24 is read as 2024.
        QTest::newRow("two-digit year") << "01/02/24" << QDateTime(QDate(2024, 2, 1), QTime(0, 0));
        QTest::newRow("with time")
            << "01/02/2024 10:30" << QDateTime(QDate(2024, 2, 1), QTime(10, 30));
        // 31 February is no date, so the expected result is a null QDateTime rather than a day in
        // March.
        QTest::newRow("no such day") << "31/02/2024" << QDateTime();
        QTest::newRow("words") << "amanhã" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }

    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(parseDate(text), expected);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("digits") << "42" << true << 42.0;
        QTest::newRow("blanks around") << " 7 " << true << 7.0;
        QTest::newRow("decimal comma") << "1,5" << true << 1.5;
        // A dot followed by exactly three digits is a thousands separator, so "1.000" is one
        // thousand.
        QTest::newRow("thousands") << "1.000" << true << 1000.0;
        QTest::newRow("thousands and decimals") << "-1.234.567,25" << true << -1234567.25;
        // A dot must open a full group of three digits: "1.5" fails, and so does "1.0000" with
        // four.
        QTest::newRow("point inside a group") << "1.5" << false << 0.0;
        QTest::newRow("group of four") << "1.0000" << false << 0.0;
        QTest::newRow("point after the comma") << "1,000.5" << false << 0.0;
        QTest::newRow("comma alone") << "," << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("words") << "abc" << false << 0.0;
        // Exponent notation is rejected, unlike in many number parsers.
        QTest::newRow("exponent") << "1e3" << false << 0.0;
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const std::optional<double> number = parseFloat(text);
        QCOMPARE(number.has_value(), valid);
        // The value is compared only for valid rows, since dereferencing an empty optional is
        // undefined.
        if (valid)
            QCOMPARE(*number, value);
    }

    void declaredTypes_data()
    {
        QTest::addColumn<QString>("declared");
        // FieldType is stored as int so that the column has a plain metatype, and both sides are
        // cast to int before comparing.
        QTest::addColumn<int>("type");
        // NUMBER with no scale or a scale of 0 maps to Integer; a non-zero scale or no precision
        // at all maps to Float.
        QTest::newRow("number(10)") << "NUMBER(10)" << int(FieldType::Integer);
        QTest::newRow("number(10,0)") << "NUMBER(10, 0)" << int(FieldType::Integer);
        QTest::newRow("number(15,2)") << "NUMBER(15,2)" << int(FieldType::Float);
        QTest::newRow("number") << "NUMBER" << int(FieldType::Float);
        QTest::newRow("varchar2") << "VARCHAR2(60)" << int(FieldType::String);
        QTest::newRow("date") << "DATE" << int(FieldType::DateTime);
        QTest::newRow("blob") << "BLOB" << int(FieldType::Blob);
        // An empty declaration maps to Unknown.
        QTest::newRow("expression") << "" << int(FieldType::Unknown);
    }

    void declaredTypes()
    {
        QFETCH(QString, declared);
        QFETCH(int, type);
        QCOMPARE(int(fieldTypeFromDeclaration(declared)), type);
    }

    void coercion()
    {
        // Text with a dot group and a decimal comma becomes the double 1234.5.
        QCOMPARE(coerce(QStringLiteral("1.234,5"), FieldType::Float).toDouble(), 1234.5);
        QCOMPARE(coerce(QStringLiteral("12"), FieldType::Integer).toLongLong(), 12);
        // The double 3.0 becomes "3" as text, without decimals.
        QCOMPARE(coerce(3.0, FieldType::String).toString(), QStringLiteral("3"));
        // A null QString gives a null QVariant and not 0.
        QVERIFY(coerce(QString(), FieldType::Float).isNull());
        // Text that is no number throws tavro::Error instead of giving a null value.
        QVERIFY_THROWS_EXCEPTION(tavro::Error, coerce(QStringLiteral("doze"), FieldType::Float));
    }
};

// QTEST_GUILESS_MAIN builds a main function with a QCoreApplication that runs every private slot
// in order.
QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"

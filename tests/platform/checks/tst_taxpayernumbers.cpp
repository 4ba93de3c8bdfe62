/*
 * Table tests for isValidCpf and isValidCnpj, each row a text and the expected result. The rows
 * set the rules: blanks and the usual dots, hyphens and (for CNPJ) slashes are skipped, and a text
 * with no digits counts as an empty field and passes. Other characters fail, the digit count must
 * be exact, and numbers made of one repeated digit fail.
 */
#include "platform/checks/TaxpayerNumbers.h"

#include <QTest>

using tavro::checks::isValidCnpj;
using tavro::checks::isValidCpf;

class TestTaxpayerNumbers : public QObject
{
    Q_OBJECT

private slots:
    void cpf_data();
    void cpf();
    void cnpj_data();
    void cnpj();
    void hugeTextIsInvalid();
};

void TestTaxpayerNumbers::cpf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("formatted") << "529.982.247-25" << true;
    // Standard mod-11 rule: 529982247 weighted 10 down to 2 sums to 295, 295 mod 11 is 9, and 11 -
    // 9 gives check digit 2. Adding that 2 with weights 11 down to 2 sums to 347, which leaves 6,
    // giving 5.
    QTest::newRow("bare") << "52998224725" << true;
    QTest::newRow("another") << "111.444.777-35" << true;
    // Here 123456789 weighted 10 down to 2 sums to 210, and 210 mod 11 is 1. A remainder below 2
    // gives check digit 0.
    QTest::newRow("second digit 9") << "123.456.789-09" << true;
    QTest::newRow("blanks anywhere") << " 529 982 247 25 " << true;
    // Separators may stand anywhere, not only in the usual mask positions.
    QTest::newRow("separators swapped") << "529-982.247.25" << true;

    // A text without digits is an empty field as far as the check goes.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks only") << "   " << true;
    // A mask with all blanks still unfilled has no digits, so it counts as empty.
    QTest::newRow("mask blanks") << "___.___.___-__" << true;
    QTest::newRow("letters only") << "isento" << true;

    QTest::newRow("second check digit") << "529.982.247-26" << false;
    QTest::newRow("first check digit") << "529.982.247-15" << false;
    QTest::newRow("ten digits") << "5299822472" << false;
    QTest::newRow("twelve digits") << "529982247250" << false;
    QTest::newRow("slash") << "529/982/247-25" << false;
    QTest::newRow("comma") << "529,982,247-25" << false;
    QTest::newRow("letter") << "52998224725a" << false;
    // A partly filled mask fails, unlike the fully empty one above.
    QTest::newRow("mask blank left") << "529.982.247-2_" << false;
    // Only ASCII 0 to 9 count as digits, not other Unicode digits.
    QTest::newRow("non-ASCII digit") << QStringLiteral("5299822472\u0665") << false;
    QTest::newRow("a CNPJ") << "11.222.333/0001-81" << false;

    // Repeated digits pass the check-digit rule but are placeholders, never issued.
    QTest::newRow("all ones") << "111.111.111-11" << false;
    QTest::newRow("all zeros") << "000.000.000-00" << false;
    QTest::newRow("all nines") << "99999999999" << false;
}

void TestTaxpayerNumbers::cpf()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidCpf(text), valid);
}

void TestTaxpayerNumbers::cnpj_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("formatted") << "11.222.333/0001-81" << true;
    QTest::newRow("bare") << "11222333000181" << true;
    QTest::newRow("another") << "11.444.777/0001-61" << true;
    // Leading zeros are kept as digits, not trimmed, so all fourteen still count.
    QTest::newRow("leading zeros") << "00.000.000/0001-91" << true;
    QTest::newRow("blanks anywhere") << " 11 222 333 0001 81 " << true;

    // Alphanumeric numbers: letters weigh their ASCII code minus 48.
    QTest::newRow("alphanumeric formatted") << "12.ABC.345/01DE-35" << true;
    QTest::newRow("alphanumeric bare") << "12ABC34501DE35" << true;
    QTest::newRow("alphanumeric mixed") << "A1.B2C.3D4/E5F6-68" << true;
    // Z weighs 90 - 48 = 42, yet the check digits stay numeric.
    QTest::newRow("letters and a branch") << "ZZ.ZZZ.ZZZ/0001-91" << true;

    QTest::newRow("empty") << "" << true;
    QTest::newRow("mask blanks") << "__.___.___/____-__" << true;

    QTest::newRow("second check digit") << "11.222.333/0001-82" << false;
    QTest::newRow("first check digit") << "11.222.333/0001-91" << false;
    QTest::newRow("alphanumeric check digit") << "12.ABC.345/01DE-36" << false;
    QTest::newRow("alphanumeric letter changed") << "12.ABD.345/01DE-35" << false;
    QTest::newRow("thirteen characters") << "1122233300018" << false;
    QTest::newRow("fifteen characters") << "112223330001810" << false;
    // Only upper-case A to Z are taken as letters.
    QTest::newRow("lower-case letters") << "12.abc.345/01de-35" << false;
    QTest::newRow("letter as check digit") << "12.ABC.345/01DE-3A" << false;
    QTest::newRow("accented letter") << QStringLiteral("12.\u00c1BC.345/01DE-35") << false;
    QTest::newRow("backslash") << "11.222.333\\0001-81" << false;
    // A tab is not a separator, unlike the blank.
    QTest::newRow("tab") << "11222333000181\t" << false;
    QTest::newRow("a CPF") << "529.982.247-25" << false;

    QTest::newRow("all zeros") << "00.000.000/0000-00" << false;
}

void TestTaxpayerNumbers::cnpj()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidCnpj(text), valid);
}

void TestTaxpayerNumbers::hugeTextIsInvalid()
{
    // A text of 1,400,000 characters is refused by both checks, not read as some long number.
    const QString huge = QStringLiteral("11222333000181").repeated(100000);
    QVERIFY(!isValidCnpj(huge));
    QVERIFY(!isValidCpf(huge));
    // Separators do not count toward the length, so a number drowned in them is fine.
    QVERIFY(isValidCpf(QString(10000, u' ') + QStringLiteral("52998224725")));
}

QTEST_GUILESS_MAIN(TestTaxpayerNumbers)
#include "tst_taxpayernumbers.moc"

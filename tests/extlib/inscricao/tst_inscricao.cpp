/*
 * Loads the state-registration checker library with dlopen and calls its exported C function
 * directly, passing the number and the unit as C strings; 0 means accepted and 1 means refused.
 * initTestCase looks for the file in TAVRO_BIN_DIR, or in the test binary's directory, and keeps
 * the handle and the function pointer for every test. The data functions each build one table: the
 * valid samples with and without separators, the same samples with a check digit changed, numbers
 * of the wrong shape, and malformed input. A last test passes null pointers and megabyte-long
 * strings. cleanupTestCase closes the library.
 */
#include <QCoreApplication>
#include <QTest>

#include <dlfcn.h>

#include <string>

// Checks the state-registration library through the file the module loads.
class TestInscricao : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void acceptsValidNumbers_data();
    void acceptsValidNumbers();
    void refusesAlteredCheckDigit_data();
    void refusesAlteredCheckDigit();
    void refusesWrongShape_data();
    void refusesWrongShape();
    void refusesBadInput_data();
    void refusesBadInput();
    // Calls m_check directly, because check() cannot pass a null pointer: constData of an empty
    // QByteArray is an empty string, never null.
    void survivesNullAndHugeInput();

private:
    using Check = int (*)(const char *, const char *);
    // QByteArray keeps its data null-terminated, so constData can be passed as a C string.
    int check(const QByteArray &number, const QByteArray &uf) const
    {
        return m_check(number.constData(), uf.constData());
    }

    // Null until initTestCase succeeds; a failed load there fails initTestCase, and then no test
    // function runs.
    void *m_handle = nullptr;
    // Must match the exported signature: the number, then the unit, with an int result.
    Check m_check = nullptr;
};

namespace {

// Valid numbers, as printed on registration cards: published examples of each unit
// plus numbers of the series and special cases the current rules add.
struct Sample
{
    const char *uf;
    // Written as printed, with the separators that bare() removes.
    const char *number;
};

// Each sample gives two rows in acceptsValidNumbers and one in refusesAlteredCheckDigit, except
// that both GO samples beginning 11094402 are left out of the latter.
const Sample kValid[] = {
    {"AC", "01.004.823/001-12"},  {"AC", "01.234.567/890-01"},  {"AL", "24.000.004-8"},
    {"AL", "24.307.612-6"},       {"AL", "24.812.345-9"},       {"AP", "03.012.345-9"},
    {"AP", "03.000.002-0"},       {"AP", "03.017.001-1"},       {"AP", "03.017.007-1"},
    {"AP", "03.025.000-5"},       {"AM", "04.341.014-6"},       {"AM", "04.128.573-5"},
    {"AM", "99.999.999-0"},       {"AM", "00.000.001-9"},       {"BA", "123456-63"},
    {"BA", "612345-57"},          {"BA", "176543-13"},          {"BA", "1000003-06"},
    {"BA", "0700001-04"},         {"BA", "1234567-48"},         {"CE", "06000001-5"},
    {"CE", "06.123.456-7"},       {"DF", "07.300.001.001-09"},  {"DF", "07.470.123.002-26"},
    {"DF", "08.300.001.001-72"},  {"ES", "99999999-0"},         {"ES", "08211312-2"},
    {"GO", "10.987.654-7"},       {"GO", "15.000.001-4"},       {"GO", "20.123.450-5"},
    {"GO", "29.987.650-0"},       {"GO", "11.094.402-0"},       {"GO", "11.094.402-1"},
    {"GO", "10.103.105-1"},       {"GO", "10.200.000-0"},       {"MA", "12000038-5"},
    {"MA", "12.104.376-2"},       {"MT", "0013000001-9"},       {"MT", "0013105410-4"},
    {"MT", "13.000.010-8"},       {"MS", "28.000.000-6"},       {"MS", "50.123.450-0"},
    {"MG", "062.307.904/0081"},   {"MG", "001.234.567/8984"},   {"MG", "62.307.904/0081"},
    {"MG", "1.234.567/8984"},     {"PA", "15-999999-5"},        {"PA", "15.123.456-6"},
    {"PB", "06000001-5"},         {"PB", "16.004.017-5"},       {"PR", "123.45678-50"},
    {"PR", "902.34567-18"},       {"PE", "0321418-40"},         {"PE", "1234567-97"},
    {"PE", "18.1.001.0000004-9"}, {"PE", "18.1.001.0000003-1"}, {"PE", "18.1.001.0000012-0"},
    {"PI", "01234567-9"},         {"PI", "19.301.156-5"},       {"RJ", "99.999.99-3"},
    {"RJ", "81.234.56-6"},        {"RN", "20.040.040-1"},       {"RN", "20.123.450-5"},
    {"RN", "20.0.040.040-0"},     {"RN", "20.1.234.567-0"},     {"RS", "224/3658792"},
    {"RS", "096/0123458"},        {"RO", "0000000062521-3"},    {"RO", "1234567890123-1"},
    {"RO", "101.62521-3"},        {"RO", "001.01234-3"},        {"RR", "24006628-1"},
    {"RR", "24001755-6"},         {"RR", "24003429-0"},         {"RR", "24.012.345-2"},
    {"SC", "251.040.852"},        {"SC", "255.432.100"},        {"SP", "110.042.490.114"},
    {"SP", "795.012.008.000"},    {"SP", "P-01100424.3/002"},   {"SE", "27123456-3"},
    {"SE", "27.045.678-3"},       {"TO", "29.01.022783-6"},     {"TO", "29.02.022783-6"},
    {"TO", "29.99.022783-6"},     {"TO", "29.022.783-6"},
};

// Removes only '.', '-', '/' and ' ' and keeps everything else, letters included:
// "P-01100424.3/002" becomes "P011004243002".
QByteArray bare(const char *number)
{
    QByteArray digits;
    for (const char *p = number; *p; ++p) {
        if (*p != '.' && *p != '-' && *p != '/' && *p != ' ')
            digits.append(*p);
    }
    return digits;
}

QByteArray rowName(const char *uf, const QByteArray &number)
{
    // For example "SP 110042490114"; the unit is kept in the name because different units share
    // samples such as "06000001-5".
    return QByteArray(uf) + ' ' + number;
}

} // namespace

void TestInscricao::initTestCase()
{
    QString dir = qEnvironmentVariable("TAVRO_BIN_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    // encodeName converts the path to the local 8-bit form that dlopen takes.
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/libDllInscE32.so"));
    // RTLD_NOW resolves every symbol at load, so a library with missing dependencies fails here
    // with dlerror's text instead of at its first call. RTLD_LOCAL keeps its symbols away from
    // objects loaded later.
    m_handle = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(m_handle, dlerror());
    // dlsym looks up the plain name, so only an export with C linkage is found.
    m_check = reinterpret_cast<Check>(dlsym(m_handle, "ConsisteInscricaoEstadual"));
    QVERIFY2(m_check, "ConsisteInscricaoEstadual is not exported with C linkage");
}

void TestInscricao::cleanupTestCase()
{
    // m_handle is null when dlopen failed.
    if (m_handle)
        dlclose(m_handle);
}

void TestInscricao::acceptsValidNumbers_data()
{
    QTest::addColumn<QByteArray>("uf");
    QTest::addColumn<QByteArray>("number");
    for (const Sample &s : kValid) {
        QTest::newRow(rowName(s.uf, s.number).constData())
            << QByteArray(s.uf) << QByteArray(s.number);
        const QByteArray digits = bare(s.number);
        // The same number with its separators removed must also be accepted.
        QTest::newRow(rowName(s.uf, digits).constData()) << QByteArray(s.uf) << digits;
    }
    // Separators may stand anywhere, and the unit may come in lower case or padded.
    QTest::newRow("blanks") << QByteArray("SP") << QByteArray(" 110 042 490 114 ");
    QTest::newRow("doubled separators") << QByteArray("RS") << QByteArray("224//3658--792");
    QTest::newRow("lower-case unit") << QByteArray("sp") << QByteArray("110042490114");
    QTest::newRow("padded unit") << QByteArray(" MG ") << QByteArray("0623079040081");
    QTest::newRow("lower-case rural p") << QByteArray("SP") << QByteArray("p-01100424.3/002");
}

void TestInscricao::acceptsValidNumbers()
{
    QFETCH(QByteArray, uf);
    QFETCH(QByteArray, number);
    // 0 is acceptance.
    QCOMPARE(check(number, uf), 0);
}

// Every valid number with its last check digit changed must fail. São Paulo's rural
// numbers end in three free digits, so there the check digit is the 9th digit.
void TestInscricao::refusesAlteredCheckDigit_data()
{
    QTest::addColumn<QByteArray>("uf");
    QTest::addColumn<QByteArray>("number");
    for (const Sample &s : kValid) {
        // Works on the bare form so that the index below counts digits only.
        QByteArray number = bare(s.number);
        // Changing 110944020 gives 110944021, which is itself a valid sample, so both GO samples
        // are left out; 110944022 is added below by name.
        if (QByteArray(s.uf) == "GO" && number.startsWith("11094402"))
            continue; // this one number takes 0 or 1
        // "P011004243002" changes at index 9, its 9th digit after the P, so 3 becomes 4;
        // "110042490114" changes its last digit, 4 becoming 5.
        const qsizetype at = number.startsWith('P') ? 9 : number.size() - 1;
        // Adding 1 modulo 10 changes every digit, with 9 becoming 0.
        number[at] = char('0' + (number[at] - '0' + 1) % 10);
        QTest::newRow(rowName(s.uf, number).constData()) << QByteArray(s.uf) << number;
    }
    // The first of two check digits matters as much as the second.
    QTest::newRow("SP first digit") << QByteArray("SP") << QByteArray("110042491114");
    QTest::newRow("MG first digit") << QByteArray("MG") << QByteArray("0623079040071");
    QTest::newRow("BA first digit") << QByteArray("BA") << QByteArray("12345673");
    QTest::newRow("PR first digit") << QByteArray("PR") << QByteArray("1234567860");
    QTest::newRow("PE first digit") << QByteArray("PE") << QByteArray("032141850");
    QTest::newRow("AC first digit") << QByteArray("AC") << QByteArray("0100482300122");
    QTest::newRow("GO 11094402-2") << QByteArray("GO") << QByteArray("110944022");
    QTest::newRow("GO r1 outside the range") << QByteArray("GO") << QByteArray("102000001");
    QTest::newRow("GO r1 inside the range") << QByteArray("GO") << QByteArray("101031050");
    QTest::newRow("AM sum under 11") << QByteArray("AM") << QByteArray("000000010");
}

void TestInscricao::refusesAlteredCheckDigit()
{
    QFETCH(QByteArray, uf);
    QFETCH(QByteArray, number);
    // 1 is refusal.
    QCOMPARE(check(number, uf), 1);
}

// Right check digits, wrong length, prefix or category.
void TestInscricao::refusesWrongShape_data()
{
    QTest::addColumn<QByteArray>("uf");
    QTest::addColumn<QByteArray>("number");
    // Shortens each row to its name, unit and number; these numbers have right check digits, so
    // the refusal can only come from the shape.
    const auto row = [](const char *name, const char *uf, const char *number) {
        QTest::newRow(name) << QByteArray(uf) << QByteArray(number);
    };
    row("AC prefix 02", "AC", "0200482300194");
    row("AL prefix 25", "AL", "250000040");
    row("AL company kind 1", "AL", "241000041");
    row("AP prefix 04", "AP", "041234561");
    row("AM ten digits", "AM", "0434101460");
    row("BA ten digits", "BA", "1000003060");
    row("CE eight digits", "CE", "60000015");
    row("DF prefix 09", "DF", "0930000100144");
    row("ES ten digits", "ES", "0999999990");
    row("GO prefix 12", "GO", "129876542");
    row("MA prefix 13", "MA", "131043765");
    row("MT twelve digits", "MT", "000130000019");
    row("MT eight digits", "MT", "10000003");
    row("MS prefix 29", "MS", "290000009");
    row("MG fourteen digits", "MG", "00623079040081");
    row("MG ten digits", "MG", "1000000095");
    row("PA prefix 16", "PA", "161234569");
    row("PB ten digits", "PB", "0060000015");
    row("PR nine digits", "PR", "123456785");
    row("PE ten digits", "PE", "0032141840");
    row("PE thirteen digits", "PE", "1810010000004");
    row("PI eight digits", "PI", "12345679");
    row("RJ nine digits", "RJ", "999999993");
    row("RN prefix 21", "RN", "210400404");
    row("RN eleven digits", "RN", "20004004001");
    row("RS municipality 000", "RS", "0001234560");
    row("RO ten digits", "RO", "0101625213");
    row("RR prefix 25", "RR", "250066283");
    row("SC ten digits", "SC", "0251040852");
    row("SP eleven digits", "SP", "11004249011");
    row("SP rural thirteen digits", "SP", "P0110042430020");
    row("SE ten digits", "SE", "0271234563");
    row("TO category 04", "TO", "29040227836");
    row("TO ten digits", "TO", "2901022783");
}

void TestInscricao::refusesWrongShape()
{
    QFETCH(QByteArray, uf);
    QFETCH(QByteArray, number);
    // Expects the same refusal as an altered check digit.
    QCOMPARE(check(number, uf), 1);
}

void TestInscricao::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("uf");
    QTest::addColumn<QByteArray>("number");
    // Takes a QByteArray so that a row can carry bytes with an explicit length.
    const auto row = [](const char *name, const char *uf, const QByteArray &number) {
        QTest::newRow(name) << QByteArray(uf) << number;
    };
    row("empty text", "SP", "");
    row("separators only", "SP", " .-/ ");
    row("lower-case isento", "SP", "isento");
    row("ISENTO reaches the library", "SP", "ISENTO");
    row("unknown unit", "XX", "110042490114");
    row("foreign unit", "EX", "110042490114");
    // An empty but non-null unit; null pointers are covered by survivesNullAndHugeInput.
    row("empty unit", "", "110042490114");
    row("three-letter unit", "SPA", "110042490114");
    row("digits as unit", "35", "110042490114");
    row("comma separator", "SP", "110,042,490,114");
    row("underscore from a mask", "SP", "110042490114_");
    row("tab", "SP", "110042490114\t");
    row("letter inside", "SP", "110042490A14");
    row("rural P outside SP", "MG", "P0623079040081");
    row("P after digits", "SP", "01100424P3002");
    row("two P", "SP", "PP011004243002");
    row("P alone", "SP", "P");
    // Built with its length of 13: twelve digits and the byte 0xff.
    row("high bytes", "SP", QByteArray("110042490114\xff", 13));
    row("UTF-8 digit lookalike", "SP", "110042490114\xd9\xa1");
    // Zeros only, in each unit's length, must be refused even when the sum gives a matching check
    // digit.
    row("all zeros", "AM", "000000000");
    row("all zeros MT", "MT", "00000000000");
    row("all zeros MG", "MG", "0000000000000");
}

void TestInscricao::refusesBadInput()
{
    QFETCH(QByteArray, uf);
    QFETCH(QByteArray, number);
    QCOMPARE(check(number, uf), 1);
}

void TestInscricao::survivesNullAndHugeInput()
{
    // Each null argument must be refused with 1 rather than read.
    QCOMPARE(m_check(nullptr, "SP"), 1);
    QCOMPARE(m_check("110042490114", nullptr), 1);
    QCOMPARE(m_check(nullptr, nullptr), 1);

    // A valid number drowned in separators is too long to be read at all.
    const std::string padded = std::string(5000, ' ') + "110042490114";
    QCOMPARE(m_check(padded.c_str(), "SP"), 1);
    // 1048576 nines, far beyond any unit's length.
    const std::string huge(1 << 20, '9');
    QCOMPARE(m_check(huge.c_str(), "SP"), 1);
    const std::string hugeUf(1 << 20, 'S');
    // A unit of the same megabyte length must be refused just as an unknown unit is.
    QCOMPARE(m_check("110042490114", hugeUf.c_str()), 1);
}

// A test without widgets: QTEST_GUILESS_MAIN creates only a QCoreApplication.
QTEST_GUILESS_MAIN(TestInscricao)
#include "tst_inscricao.moc"

#include "extlib/sendmail/MailCipher.h"
#include "extlib/sendmail/sendmail.h"
#include "tests/common/ScopedEnv.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <cstring>
#include <memory>

using tavro::sendmail::decrypt;
using tavro::sendmail::encrypt;
using tavro::sendmail::MailCipherError;

namespace {

const QByteArray kKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";
const QByteArray kOtherKey = "F0E1D2C3B4A5968778695A4B3C2D1E0F00112233445566778899AABBCCDDEEFF";

using ShortString = std::array<unsigned char, 256>;

ShortString shortString(const QByteArray &bytes)
{
    ShortString s{};
    s[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(s.data() + 1, bytes.constData(), std::size_t(bytes.size()));
    return s;
}

QByteArray bytesOf(const ShortString &s)
{
    return QByteArray(reinterpret_cast<const char *>(s.data() + 1), s[0]);
}

// Every Latin-1 character from 1 to 255, cut to the longest text that fits.
QString allLatin1(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(QChar(1 + i % 255));
    return text;
}

int errorCode(const std::function<void()> &call)
{
    try {
        call();
    } catch (const MailCipherError &e) {
        return e.code();
    }
    return SENDMAIL_OK;
}

} // namespace

class TestMailCipher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void freshNonceEveryTime();
    void inPlaceBuffers();
    void longTextIsRefused_data();
    void longTextIsRefused();
    void charactersOutsideLatin1();
    void tamperedValueIsRefused_data();
    void tamperedValueIsRefused();
    void wrongKey();
    void valueNotOursIsKept_data();
    void valueNotOursIsKept();
    void paddedValueDecrypts();
    void keyFromSettingsFile();
    void keyErrors_data();
    void keyErrors();
    void errorTexts();

private:
    std::unique_ptr<QTemporaryDir> m_config;
    tavro::test::ScopedEnv m_env;
};

void TestMailCipher::init()
{
    // Never the developer's own settings: the fallback file lives in a scratch folder,
    // a new one for each test so no settings file outlives the test that wrote it.
    m_config = std::make_unique<QTemporaryDir>();
    QVERIFY(m_config->isValid());
    m_env.set("XDG_CONFIG_HOME", m_config->path().toLocal8Bit());
    m_env.unset("TAVRO_SETTINGS");
    m_env.set("TAVRO_MAIL_KEY", kKey);
}

void TestMailCipher::cleanup()
{
    m_env.restore();
    m_config.reset();
}

void TestMailCipher::roundTrip_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("one character") << "x";
    QTest::newRow("ordinary") << "Senh@Forte#2024";
    QTest::newRow("accented Latin-1") << QStringLiteral("ação-çÇ-ÿ-¿-ñ");
    QTest::newRow("blanks kept") << "  dois espaços  ";
    QTest::newRow("looks like our prefix") << "$tvm";
    QTest::newRow("quotes and semicolons") << "a'b\";--";
    QTest::newRow("longest that fits") << allLatin1(SENDMAIL_MAX_PLAIN_LENGTH);
}

void TestMailCipher::roundTrip()
{
    QFETCH(QString, plain);
    const QString stored = encrypt(plain);
    QVERIFY(stored.startsWith(QLatin1String(SENDMAIL_PREFIX)));
    QVERIFY(stored.size() <= 255);
    // Printable ASCII only, so any text column stores and returns it as it is.
    for (const QChar c : stored)
        QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7f, qPrintable(stored));
    if (plain.size() > 5)
        QVERIFY(!stored.mid(qsizetype(std::strlen(SENDMAIL_PREFIX))).contains(plain));
    QCOMPARE(decrypt(stored), plain);
}

void TestMailCipher::freshNonceEveryTime()
{
    const QString first = encrypt(QStringLiteral("segredo"));
    const QString second = encrypt(QStringLiteral("segredo"));
    QVERIFY(first != second);
    QCOMPARE(decrypt(first), QStringLiteral("segredo"));
    QCOMPARE(decrypt(second), QStringLiteral("segredo"));
    // An empty password stays empty: nothing to hide, and the column keeps meaning none.
    QCOMPARE(encrypt(QString()), QString());
    QCOMPARE(decrypt(QString()), QString());
}

void TestMailCipher::inPlaceBuffers()
{
    ShortString buffer = shortString("mesmo buffer");
    QCOMPARE(Encrypt(buffer.data(), buffer.data()), int(SENDMAIL_OK));
    QVERIFY(bytesOf(buffer).startsWith(SENDMAIL_PREFIX));
    QCOMPARE(Decrypt(buffer.data(), buffer.data()), int(SENDMAIL_OK));
    QCOMPARE(bytesOf(buffer), QByteArray("mesmo buffer"));
    QCOMPARE(Encrypt(nullptr, buffer.data()), int(SENDMAIL_NULL_ARGUMENT));
    QCOMPARE(Decrypt(buffer.data(), nullptr), int(SENDMAIL_NULL_ARGUMENT));
}

// The form cuts a password to 255 bytes; ciphertext overhead leaves room for 146.
// Anything longer is refused, and the result never holds the plain text.
void TestMailCipher::longTextIsRefused_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("one too many") << SENDMAIL_MAX_PLAIN_LENGTH + 1;
    QTest::newRow("255 bytes, the cut") << 255;
}

void TestMailCipher::longTextIsRefused()
{
    QFETCH(int, length);
    const QByteArray plain(length, 'k');
    ShortString result = shortString("lixo anterior");
    QCOMPARE(Encrypt(shortString(plain).data(), result.data()), int(SENDMAIL_TOO_LONG));
    QCOMPARE(result[0], 0);

    QCOMPARE(errorCode([&] { encrypt(QString::fromLatin1(plain)); }), int(SENDMAIL_TOO_LONG));
    // Longer than a length byte can say: refused, not cut and stored.
    QCOMPARE(errorCode([&] { encrypt(QString(300, u'k')); }), int(SENDMAIL_TOO_LONG));
}

void TestMailCipher::charactersOutsideLatin1()
{
    // Storing "?" for the euro sign would keep a password the mail server refuses.
    QCOMPARE(errorCode([] { encrypt(QStringLiteral("senha€")); }), int(SENDMAIL_NOT_LATIN1));
    QCOMPARE(errorCode([] { encrypt(QStringLiteral("日本")); }), int(SENDMAIL_NOT_LATIN1));
    // A stored value with such characters is no value of ours: it comes back as it is.
    QCOMPARE(decrypt(QStringLiteral("senha€")), QStringLiteral("senha€"));
}

void TestMailCipher::tamperedValueIsRefused_data()
{
    QTest::addColumn<QString>("stored");
    // Rows are made before init() runs: the key the tests decrypt with is set here too.
    const tavro::test::ScopedEnv key("TAVRO_MAIL_KEY", kKey);
    const QString good = encrypt(QStringLiteral("confidencial"));
    const qsizetype prefix = qsizetype(std::strlen(SENDMAIL_PREFIX));
    const auto flipped = [&](qsizetype at) {
        QString s = good;
        s[at] = s[at] == u'A' ? u'B' : u'A';
        return s;
    };
    QTest::newRow("nonce") << flipped(prefix + 2);
    QTest::newRow("cipher text") << flipped(prefix + 40);
    QTest::newRow("tag") << flipped(good.size() - 4);
    QTest::newRow("cut short") << good.left(good.size() - 4);
    QTest::newRow("extra text") << good + QStringLiteral("AAAA");
    QTest::newRow("not base64") << good.left(prefix + 8) + u'*' + good.mid(prefix + 9);
    QTest::newRow("prefix only") << QStringLiteral(SENDMAIL_PREFIX);
    QTest::newRow("prefix and short body") << QStringLiteral(SENDMAIL_PREFIX "QUJDRA==");
}

void TestMailCipher::tamperedValueIsRefused()
{
    QFETCH(QString, stored);
    QCOMPARE(errorCode([&] { decrypt(stored); }), int(SENDMAIL_NOT_AUTHENTIC));
    // The C call leaves the stored value in the result, so a careless caller loses nothing.
    ShortString result{};
    QCOMPARE(Decrypt(shortString(stored.toLatin1()).data(), result.data()),
             int(SENDMAIL_NOT_AUTHENTIC));
    QCOMPARE(bytesOf(result), stored.toLatin1());
}

void TestMailCipher::wrongKey()
{
    const QString stored = encrypt(QStringLiteral("da outra instalação"));
    m_env.set("TAVRO_MAIL_KEY", kOtherKey);
    QCOMPARE(errorCode([&] { decrypt(stored); }), int(SENDMAIL_NOT_AUTHENTIC));
    ShortString result{};
    QCOMPARE(Decrypt(shortString(stored.toLatin1()).data(), result.data()),
             int(SENDMAIL_NOT_AUTHENTIC));
    QCOMPARE(bytesOf(result), stored.toLatin1());
    // Upper-case hex is the same key as lower case.
    m_env.set("TAVRO_MAIL_KEY", kKey.toUpper());
    QCOMPARE(decrypt(stored), QStringLiteral("da outra instalação"));
}

// Passwords stored before encryption came in are read as they are and encrypted at the
// next save.
void TestMailCipher::valueNotOursIsKept_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain password") << "minhasenha";
    QTest::newRow("empty") << "";
    QTest::newRow("255 characters") << allLatin1(255);
    QTest::newRow("prefix cut short") << "$tvm1";
    QTest::newRow("prefix not at start") << " $tvm1$AAAA";
    QTest::newRow("longer than a column") << QString(400, u'z');
}

void TestMailCipher::valueNotOursIsKept()
{
    QFETCH(QString, stored);
    QCOMPARE(decrypt(stored), stored);
    // Even without any key: reading a plain value needs none.
    m_env.unset("TAVRO_MAIL_KEY");
    QCOMPARE(decrypt(stored), stored);
}

void TestMailCipher::paddedValueDecrypts()
{
    // A fixed-width column hands the value back padded with blanks.
    const QString stored = encrypt(QStringLiteral("abc"));
    QCOMPARE(decrypt(stored + QString(255 - stored.size(), u' ')), QStringLiteral("abc"));
}

void TestMailCipher::keyFromSettingsFile()
{
    const QString stored = encrypt(QStringLiteral("via arquivo"));
    m_env.unset("TAVRO_MAIL_KEY");

    // The default file under XDG_CONFIG_HOME.
    {
        QSettings defaults(m_config->filePath(QStringLiteral("tavro/tavro.ini")),
                           QSettings::IniFormat);
        defaults.setValue(QStringLiteral("sendmail/key"), QString::fromLatin1(kKey));
    }
    QCOMPARE(decrypt(stored), QStringLiteral("via arquivo"));

    // TAVRO_SETTINGS names another file, which then wins over the default one.
    const QString other = m_config->filePath(QStringLiteral("outro.ini"));
    {
        QSettings file(other, QSettings::IniFormat);
        file.setValue(QStringLiteral("sendmail/key"), QString::fromLatin1(kOtherKey));
    }
    m_env.set("TAVRO_SETTINGS", other.toLocal8Bit());
    QCOMPARE(errorCode([&] { decrypt(stored); }), int(SENDMAIL_NOT_AUTHENTIC));

    // The environment variable wins over every file.
    m_env.set("TAVRO_MAIL_KEY", kKey);
    QCOMPARE(decrypt(stored), QStringLiteral("via arquivo"));
}

void TestMailCipher::keyErrors_data()
{
    QTest::addColumn<QByteArray>("envKey");
    QTest::addColumn<QByteArray>("fileKey");
    QTest::addColumn<int>("code");
    QTest::newRow("nowhere") << QByteArray() << QByteArray() << int(SENDMAIL_KEY_MISSING);
    QTest::newRow("63 digits") << kKey.left(63) << QByteArray() << int(SENDMAIL_KEY_MALFORMED);
    QTest::newRow("65 digits") << kKey + "0" << QByteArray() << int(SENDMAIL_KEY_MALFORMED);
    QTest::newRow("not hex") << QByteArray(64, 'g') << QByteArray() << int(SENDMAIL_KEY_MALFORMED);
    QTest::newRow("file, not hex")
        << QByteArray() << QByteArray("senha-em-texto") << int(SENDMAIL_KEY_MALFORMED);
    QTest::newRow("file, a list") << QByteArray() << kKey.left(32) + "," + kKey.mid(32)
                                  << int(SENDMAIL_KEY_MALFORMED);
}

void TestMailCipher::keyErrors()
{
    QFETCH(QByteArray, envKey);
    QFETCH(QByteArray, fileKey);
    QFETCH(int, code);
    const QString stored = encrypt(QStringLiteral("guardada"));

    m_env.assign("TAVRO_MAIL_KEY", envKey);
    const QString file = m_config->filePath(QStringLiteral("chave.ini"));
    QFile::remove(file);
    if (!fileKey.isEmpty()) {
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[sendmail]\nkey=" + fileKey + "\n");
    }
    m_env.set("TAVRO_SETTINGS", file.toLocal8Bit());

    QCOMPARE(errorCode([] { encrypt(QStringLiteral("nova")); }), code);
    ShortString result = shortString("anterior");
    QCOMPARE(Encrypt(shortString("nova").data(), result.data()), code);
    QCOMPARE(result[0], 0); // never the plain text in place of the encrypted one
    QCOMPARE(errorCode([&] { decrypt(stored); }), code);
}

void TestMailCipher::errorTexts()
{
    for (int code = SENDMAIL_NULL_ARGUMENT; code <= SENDMAIL_NOT_LATIN1; ++code)
        QVERIFY(std::strlen(SendmailErrorText(code)) > 0);
    QVERIFY(QString::fromUtf8(SendmailErrorText(SENDMAIL_KEY_MISSING))
                .contains(QStringLiteral("TAVRO_MAIL_KEY")));
    QVERIFY(SendmailErrorText(999) != nullptr);
}

QTEST_GUILESS_MAIN(TestMailCipher)
#include "tst_mailcipher.moc"

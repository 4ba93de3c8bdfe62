/*
 * Converts between QString and the length-prefixed 256-byte strings of the C calls Encrypt and
 * Decrypt, and turns their result codes into MailCipherError carrying SendmailErrorText's wording.
 * encrypt rejects a text before the call when it could not pass intact: a character outside
 * Latin-1, or too long for the length byte. decrypt hands back untouched any value too long or
 * outside Latin-1 to be one of the encrypted values.
 */
#include "extlib/sendmail/MailCipher.h"

#include "extlib/sendmail/sendmail.h"

#include <QByteArray>

#include <array>
#include <cstring>

namespace tavro::sendmail {

namespace {

using ShortString = std::array<unsigned char, 256>;

// The caller keeps bytes at most 255 long, so the length fits byte 0 and the copy fits the 255
// bytes after it.
ShortString toShortString(const QByteArray &bytes)
{
    ShortString s{};
    s[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(s.data() + 1, bytes.constData(), std::size_t(bytes.size()));
    return s;
}

QString fromShortString(const ShortString &s)
{
    // Reads exactly s[0] bytes after the length byte; whatever follows them in the array is
    // ignored.
    return QString::fromLatin1(reinterpret_cast<const char *>(s.data() + 1), s[0]);
}

// Checked before toLatin1, which would otherwise store an altered character in place of one it
// cannot represent.
bool isLatin1(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}

[[noreturn]] void fail(int code)
{
    throw MailCipherError(code, QString::fromUtf8(SendmailErrorText(code)));
}

} // namespace

MailCipherError::MailCipherError(int code, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_code(code)
    , m_message(message)
{}

QString encrypt(const QString &plain)
{
    if (!isLatin1(plain))
        fail(SENDMAIL_NOT_LATIN1);
    // Checked here because a longer text would not even fit the length byte.
    if (plain.size() > SENDMAIL_MAX_PLAIN_LENGTH)
        fail(SENDMAIL_TOO_LONG);
    const ShortString source = toShortString(plain.toLatin1());
    ShortString result{};
    if (const int rc = Encrypt(source.data(), result.data()); rc != SENDMAIL_OK)
        fail(rc);
    return fromShortString(result);
}

QString decrypt(const QString &stored)
{
    // Longer than 255 or outside Latin-1: certainly not one of our values, and cutting
    // or converting it would lose data.
    if (stored.size() > 255 || !isLatin1(stored))
        return stored;
    const ShortString source = toShortString(stored.toLatin1());
    ShortString result{};
    if (const int rc = Decrypt(source.data(), result.data()); rc != SENDMAIL_OK)
        fail(rc);
    return fromShortString(result);
}

} // namespace tavro::sendmail

#pragma once

#include <QString>

namespace tavro::company {

// The mailbox-password cipher, the outside library libsendmail.so loaded by file name.
// Both calls pass the text as a single-byte string of at most 255 bytes, as the library
// takes it; a text that does not convert unchanged is refused, never cut or altered.
struct MailPasswordResult
{
    int code = 0;    // 0 when the call succeeded
    QString text;    // on failure the value given, unchanged
    QString message; // the library's wording of a failure
};

MailPasswordResult encryptMailPassword(const QString &plain);
MailPasswordResult decryptMailPassword(const QString &stored);

// Result codes, as the library numbers them: a text longer than the cipher takes, a
// stored value that this installation's key does not open, a text with characters
// outside the single-byte code page.
constexpr int kMailPasswordTooLong = 4;
constexpr int kMailPasswordNotAuthentic = 5;
constexpr int kMailPasswordNotLatin1 = 7;

} // namespace tavro::company

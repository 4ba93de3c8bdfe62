#pragma once

#include <QString>

namespace tavro::company {

// The mailbox-password cipher, the outside library libsendmail.so loaded by file name.
// Both calls pass the text as a single-byte string cut to 255 bytes, as the library
// takes it.
struct MailPasswordResult
{
    int code = 0;    // 0 when the call succeeded
    QString text;    // on failure the value given, unchanged
    QString message; // the library's wording of a failure
};

MailPasswordResult encryptMailPassword(const QString &plain);
MailPasswordResult decryptMailPassword(const QString &stored);

// Result code of a stored value that this installation's key does not open.
constexpr int kMailPasswordNotAuthentic = 5;

} // namespace tavro::company

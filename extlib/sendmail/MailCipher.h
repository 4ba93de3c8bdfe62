#pragma once

#include <QString>

#include <stdexcept>

#if defined(_WIN32)
#    define TAVRO_MAILCIPHER_EXPORT __declspec(dllexport)
#else
#    define TAVRO_MAILCIPHER_EXPORT __attribute__((visibility("default")))
#endif

namespace tavro::sendmail {

// A password could not be encrypted or decrypted; message() is the user's wording.
class TAVRO_MAILCIPHER_EXPORT MailCipherError : public std::runtime_error
{
public:
    MailCipherError(int code, const QString &message);
    int code() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

// The stored form of a mailbox password. Throws MailCipherError when the password has a
// character outside Latin-1 (it would be stored altered), is longer than
// SENDMAIL_MAX_PLAIN_LENGTH bytes, or the key setting is missing or malformed.
// An empty password stays empty.
TAVRO_MAILCIPHER_EXPORT QString encrypt(const QString &plain);

// The plain password of a stored value. A value that is not an encrypted value of ours
// (a password stored in plain text, an empty column) comes back unchanged. Throws
// MailCipherError when an encrypted value does not authenticate (other key, altered)
// or the key setting is missing or malformed.
TAVRO_MAILCIPHER_EXPORT QString decrypt(const QString &stored);

} // namespace tavro::sendmail

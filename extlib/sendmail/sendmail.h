#pragma once

// Encrypts and decrypts the stored mailbox passwords.
//
// Both calls take and fill length-prefixed single-byte strings: byte 0 holds the length
// (0..255), the bytes after it the text. `result` must point to 256 writable bytes.
//
// An encrypted value is printable ASCII: "$tvm1$" followed by the standard base64 (with
// "=" padding) of a 24-byte random nonce and the XChaCha20-Poly1305 ciphertext with its
// 16-byte tag. It is at most 254 characters long, which limits the plain text to
// SENDMAIL_MAX_PLAIN_LENGTH bytes. The key is an installation setting (see MailKey.h).

#if defined(_WIN32)
#    define TAVRO_SENDMAIL_EXPORT __declspec(dllexport)
#else
#    define TAVRO_SENDMAIL_EXPORT __attribute__((visibility("default")))
#endif

#define SENDMAIL_MAX_PLAIN_LENGTH 146
#define SENDMAIL_PREFIX "$tvm1$"

// Results of Encrypt and Decrypt; SendmailErrorText words them for the user.
enum SendmailResult {
    SENDMAIL_OK = 0,
    SENDMAIL_NULL_ARGUMENT = 1,
    SENDMAIL_KEY_MISSING = 2,
    SENDMAIL_KEY_MALFORMED = 3,
    SENDMAIL_TOO_LONG = 4,
    SENDMAIL_NOT_AUTHENTIC = 5,
    SENDMAIL_INTERNAL_ERROR = 6,
    // Only from the C++ wrapper: the C calls take bytes, which are Latin-1 by definition.
    SENDMAIL_NOT_LATIN1 = 7
};

#ifdef __cplusplus
extern "C" {
#endif

// Encrypts `source`. An empty text stays empty (there is nothing to hide, and an empty
// column keeps meaning "no password"). On any failure `result` is left empty, never
// holding the plain text, and the code says why: text longer than
// SENDMAIL_MAX_PLAIN_LENGTH, key missing or malformed.
TAVRO_SENDMAIL_EXPORT int Encrypt(const unsigned char *source, unsigned char *result);

// Decrypts `source`. A value without the "$tvm1$" prefix is not ours (a password stored
// before encryption, an empty column) and comes back unchanged with SENDMAIL_OK, so it
// is encrypted at the next save. A value with the prefix that does not authenticate
// (other key, altered text) gives SENDMAIL_NOT_AUTHENTIC; on every failure `result`
// holds `source` unchanged, so nothing stored is lost.
TAVRO_SENDMAIL_EXPORT int Decrypt(const unsigned char *source, unsigned char *result);

// The message for a result code, in Portuguese, UTF-8; never null.
TAVRO_SENDMAIL_EXPORT const char *SendmailErrorText(int code);

#ifdef __cplusplus
}
#endif

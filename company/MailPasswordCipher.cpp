#include "company/MailPasswordCipher.h"

#include "platform/core/Errors.h"

#include <dlfcn.h>

#include <algorithm>

namespace tavro::company {

namespace {

using Cipher = int (*)(const unsigned char *, unsigned char *);
using ErrorText = const char *(*) (int);

MailPasswordResult call(const char *entry, const QString &text)
{
    void *library = dlopen("libsendmail.so", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw Error(QStringLiteral("sendmail.dll não carregada"));
    auto cipher = reinterpret_cast<Cipher>(dlsym(library, entry));
    auto errorText = reinterpret_cast<ErrorText>(dlsym(library, "SendmailErrorText"));
    if (!cipher || !errorText) {
        dlclose(library);
        throw Error(QStringLiteral("Entrypoint %1 não encontrado em sendmail.dll")
                        .arg(QLatin1String(entry)));
    }
    MailPasswordResult answer;
    // A password is stored as typed or not at all: one with characters outside the
    // single-byte code page, or longer than the library's strings, would be changed by
    // the conversion, so the library never sees it.
    const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() <= 0xff;
    });
    if (!latin1 || text.size() > 255) {
        // To decrypt, such a value is certainly not an encrypted one: it is the plain text.
        const bool encrypting = qstrcmp(entry, "Encrypt") == 0;
        answer.code = !encrypting ? 0 : latin1 ? kMailPasswordTooLong : kMailPasswordNotLatin1;
        answer.text = text;
    } else {
        const QByteArray bytes = text.toLatin1();
        unsigned char source[256] = {};
        unsigned char result[256] = {};
        source[0] = static_cast<unsigned char>(bytes.size());
        std::copy(bytes.cbegin(), bytes.cend(), source + 1);
        answer.code = cipher(source, result);
        answer.text = QString::fromLatin1(reinterpret_cast<const char *>(result + 1), result[0]);
    }
    if (answer.code != 0)
        answer.message = QString::fromUtf8(errorText(answer.code));
    dlclose(library);
    return answer;
}

} // namespace

MailPasswordResult encryptMailPassword(const QString &plain)
{
    return call("Encrypt", plain);
}

MailPasswordResult decryptMailPassword(const QString &stored)
{
    return call("Decrypt", stored);
}

} // namespace tavro::company

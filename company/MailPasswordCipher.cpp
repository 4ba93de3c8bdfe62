#include "company/MailPasswordCipher.h"

#include "platform/core/Errors.h"

#include <dlfcn.h>

namespace tavro::company {

namespace {

using Cipher = int (*)(const unsigned char *, unsigned char *);
using ErrorText = const char *(*)(int);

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
    // Characters outside the single-byte code page do not survive the conversion.
    const QByteArray bytes = text.toLatin1().left(255);
    unsigned char source[256] = {};
    unsigned char result[256] = {};
    source[0] = static_cast<unsigned char>(bytes.size());
    std::copy(bytes.cbegin(), bytes.cend(), source + 1);
    MailPasswordResult answer;
    answer.code = cipher(source, result);
    answer.text = QString::fromLatin1(reinterpret_cast<const char *>(result + 1), result[0]);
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

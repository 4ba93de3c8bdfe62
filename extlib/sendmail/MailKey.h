#pragma once

#include <QByteArray>

namespace tavro::sendmail {

// The cipher key: 32 bytes, written as 64 hexadecimal digits. It is an installation
// setting, read at every use so a changed setting applies at once:
// 1. the environment variable TAVRO_MAIL_KEY;
// 2. else the key "sendmail/key" of the installation settings file (tavro::Settings).
enum class KeyStatus { Ok, Missing, Malformed };

struct MailKey
{
    KeyStatus status = KeyStatus::Missing;
    QByteArray hex; // the 64 digits as found, when status is Ok
};

MailKey readMailKey();

} // namespace tavro::sendmail

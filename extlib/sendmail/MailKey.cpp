#include "extlib/sendmail/MailKey.h"

#include "platform/core/Settings.h"

#include <QStringList>

#include <utility>

namespace tavro::sendmail {

namespace {

bool isHexKey(const QByteArray &text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex)
            return false;
    }
    return true;
}

} // namespace

MailKey readMailKey()
{
    QByteArray text = qgetenv("TAVRO_MAIL_KEY").trimmed();
    if (text.isEmpty()) {
        // A value holding commas reads as a list; joined back it fails the format check
        // instead of passing for a missing key.
        const QStringList value = tavro::Settings::fileValue(QStringLiteral("sendmail/key"))
                                      .toStringList();
        text = value.join(QLatin1Char(',')).toLatin1().trimmed();
    }
    if (text.isEmpty())
        return {KeyStatus::Missing, {}};
    if (!isHexKey(text))
        return {KeyStatus::Malformed, {}};
    return {KeyStatus::Ok, std::move(text)};
}

} // namespace tavro::sendmail

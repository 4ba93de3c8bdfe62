#include "MailKey.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace tavro::sendmail {

namespace {

QString settingsFilePath()
{
    const QString explicitFile = qEnvironmentVariable("TAVRO_SETTINGS");
    if (!explicitFile.isEmpty())
        return explicitFile;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative path here.
    if (configHome.isEmpty() || QFileInfo(configHome).isRelative())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/tavro/tavro.ini");
}

bool isHexKey(const QByteArray &text)
{
    if (text.size() != 64)
        return false;
    for (const char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')
                         || (c >= 'A' && c <= 'F');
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
        const QString path = settingsFilePath();
        if (QFileInfo::exists(path)) {
            const QSettings settings(path, QSettings::IniFormat);
            // A value holding commas reads as a list; joined back it fails the format
            // check instead of passing for a missing key.
            const QStringList value =
                settings.value(QStringLiteral("sendmail/key")).toStringList();
            text = value.join(QLatin1Char(',')).toLatin1().trimmed();
        }
    }
    if (text.isEmpty())
        return {KeyStatus::Missing, {}};
    if (!isHexKey(text))
        return {KeyStatus::Malformed, {}};
    return {KeyStatus::Ok, std::move(text)};
}

} // namespace tavro::sendmail

/*
 * Resolves, reads and writes the installation settings. filePath picks the INI file:
 * TAVRO_SETTINGS when set, otherwise the XDG config folder. value lets a non-empty environment
 * variable win over the file, and the file over the default. fileValue reads one key only when the
 * file exists. setValue creates the folder and file if needed, writes the key and limits the file
 * to its owner's read and write.
 */
#include "platform/core/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tavro {

QString Settings::filePath()
{
    const QString explicitFile = qEnvironmentVariable("TAVRO_SETTINGS");
    if (!explicitFile.isEmpty())
        return explicitFile;
    // For example, with XDG_CONFIG_HOME unset and home /home/u, the result is
    // /home/u/.config/tavro/tavro.ini.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative path here.
    if (configHome.isEmpty() || QFileInfo(configHome).isRelative())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/tavro/tavro.ini");
}

QVariant Settings::fileValue(const QString &iniKey)
{
    const QString path = filePath();
    // A missing file or an empty key yields an invalid QVariant, which value() turns into its
    // default.
    if (iniKey.isEmpty() || !QFileInfo::exists(path))
        return {};
    const QSettings file(path, QSettings::IniFormat);
    return file.value(iniKey);
}

QString Settings::value(const QString &envName, const QString &iniKey, const QString &defaultValue)
{
    if (!envName.isEmpty()) {
        // A variable set to the empty string counts as unset and falls through to the file.
        const QString fromEnvironment = qEnvironmentVariable(qPrintable(envName));
        if (!fromEnvironment.isEmpty())
            return fromEnvironment;
    }
    const QVariant fromFile = fileValue(iniKey);
    return fromFile.isValid() ? fromFile.toString() : defaultValue;
}

void Settings::setValue(const QString &iniKey, const QString &value)
{
    const QString path = filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!QFileInfo::exists(path)) {
        // Created private before any secret goes in; the rewrite keeps the permissions.
        QFile empty(path);
        if (empty.open(QIODevice::WriteOnly))
            empty.setPermissions(ownerOnly);
    }
    {
        // The inner scope ends this QSettings object before the permissions below are set, so its
        // write to the file is done first.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(iniKey, value);
        file.sync();
    }
    // Applied after every write, whether or not the file was just created.
    QFile::setPermissions(path, ownerOnly);
}

} // namespace tavro

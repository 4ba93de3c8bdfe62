/*
 * Settings are read from the environment first and then from an INI file. The file's path comes
 * from TAVRO_SETTINGS or from the XDG configuration directory. filePath is recomputed on each
 * call, so a change to those variables takes effect at once.
 */
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tavro::ui {

QString Settings::filePath()
{
    const QString explicitFile = qEnvironmentVariable("TAVRO_SETTINGS");
    if (!explicitFile.isEmpty())
        return explicitFile;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/tavro/tavro.ini");
}

QString Settings::value(const QString &envName, const QString &iniKey,
                        const QString &defaultValue)
{
    if (!envName.isEmpty()) {
        // A variable that is set but empty counts as unset, and the file is consulted instead.
        const QString fromEnvironment = qEnvironmentVariable(qPrintable(envName));
        if (!fromEnvironment.isEmpty())
            return fromEnvironment;
    }
    if (iniKey.isEmpty() || !QFileInfo::exists(filePath()))
        return defaultValue;
    const QSettings file(filePath(), QSettings::IniFormat);
    return file.value(iniKey, defaultValue).toString();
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
        // Scoped so that the QSettings object is gone before the permissions are set again on the
        // file it wrote.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(iniKey, value);
        file.sync();
    }
    QFile::setPermissions(path, ownerOnly);
}

} // namespace tavro::ui

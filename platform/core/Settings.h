#pragma once

#include <QString>
#include <QVariant>

namespace tavro {

// Installation settings (database location and user, passwords, service accounts,
// keys): never in the code. An environment variable wins; otherwise the INI file
// named by TAVRO_SETTINGS, or $XDG_CONFIG_HOME/tavro/tavro.ini (~/.config when unset).
class Settings
{
public:
    // envName may be empty to read the file only; iniKey is "section/key".
    static QString value(const QString &envName,
                         const QString &iniKey,
                         const QString &defaultValue = {});
    // The entry of the settings file as QSettings reads it (a value holding commas comes
    // back as a list); invalid when the file or the key is missing.
    static QVariant fileValue(const QString &iniKey);
    static QString filePath();
    // Writes a key to the settings file, which stays readable by its owner only.
    static void setValue(const QString &iniKey, const QString &value);
};

} // namespace tavro

#pragma once

#include <QString>

namespace tavro::ui {

// Installation settings (database location and user, passwords, service accounts,
// keys): never in the code. An environment variable wins; otherwise the INI file
// named by TAVRO_SETTINGS, or $XDG_CONFIG_HOME/tavro/tavro.ini (~/.config when unset).
class Settings
{
public:
    // envName may be empty to read the file only; iniKey is "section/key".
    static QString value(const QString &envName, const QString &iniKey,
                         const QString &defaultValue = {});
    static QString filePath();
    // Writes a key to the settings file, which stays readable by its owner only.
    static void setValue(const QString &iniKey, const QString &value);
};

} // namespace tavro::ui

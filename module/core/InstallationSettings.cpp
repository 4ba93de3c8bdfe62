/*
 * Each getter reads one installation setting through Settings::value, naming an environment
 * variable and a settings-file key. The location and the fiscal service path have defaults; the
 * user names and passwords pass none.
 */
#include "module/core/InstallationSettings.h"

#include "platform/core/Settings.h"

using tavro::Settings;

namespace InstallationSettings {

QString databaseLocation(const QString &fallback)
{
    // The fallback comes from the caller, so this file holds no default location.
    return Settings::value(QStringLiteral("TAVRO_DATABASE"),
                           QStringLiteral("database/location"),
                           fallback);
}

QString databaseUser()
{
    return Settings::value(QStringLiteral("TAVRO_DB_USER"), QStringLiteral("database/user"));
}

QString databasePassword()
{
    return Settings::value(QStringLiteral("TAVRO_DB_PASSWORD"), QStringLiteral("database/password"));
}

QString rolePassword()
{
    return Settings::value(QStringLiteral("TAVRO_ROLE_PASSWORD"),
                           QStringLiteral("database/role_password"));
}

QString fiscalWsPath()
{
    // The path used when neither the environment nor the settings file sets one.
    return Settings::value(QStringLiteral("TAVRO_FISCAL_WS_PATH"),
                           QStringLiteral("fiscal_ws/path"),
                           QStringLiteral("/datasnap/rest/TServicoFiscal/BeneficioICMS/"));
}

QString fiscalWsUser()
{
    return Settings::value(QStringLiteral("TAVRO_FISCAL_WS_USER"), QStringLiteral("fiscal_ws/user"));
}

QString fiscalWsPassword()
{
    return Settings::value(QStringLiteral("TAVRO_FISCAL_WS_PASSWORD"),
                           QStringLiteral("fiscal_ws/password"));
}

} // namespace InstallationSettings

/*
 * Reads the installation's database settings through Settings::value, each named by an environment
 * variable and a settings-file key. Only the location has a default, the suite's demo location;
 * the user and both passwords pass none.
 */
#include "module/InstallationSettings.h"

#include "platform/core/Settings.h"
#include "suite/SuiteDatabase.h"

using tavro::Settings;

namespace InstallationSettings {

QString databaseLocation()
{
    return Settings::value(QStringLiteral("TAVRO_DATABASE"), QStringLiteral("database/location"),
                           tavro::suite::defaultDemoLocation());
}

QString databaseUser()
{
    return Settings::value(QStringLiteral("TAVRO_DB_USER"), QStringLiteral("database/user"));
}

QString databasePassword()
{
    return Settings::value(QStringLiteral("TAVRO_DB_PASSWORD"),
                           QStringLiteral("database/password"));
}

QString rolePassword()
{
    return Settings::value(QStringLiteral("TAVRO_ROLE_PASSWORD"),
                           QStringLiteral("database/role_password"));
}

} // namespace InstallationSettings

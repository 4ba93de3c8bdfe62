#pragma once

#include <QString>

// The installation's settings the module reads: from the environment or the settings
// file, never from the code; none of them is ever logged or shown.
namespace InstallationSettings {

// TAVRO_DATABASE, database/location; else fallback (the installation's default, which the
// module's loader knows).
QString databaseLocation(const QString &fallback);
QString databaseUser();     // TAVRO_DB_USER, database/user
QString databasePassword(); // TAVRO_DB_PASSWORD, database/password
QString rolePassword();     // TAVRO_ROLE_PASSWORD, database/role_password

// The fiscal web service: its resource path (TAVRO_FISCAL_WS_PATH, fiscal_ws/path), user
// and password of its basic authentication (TAVRO_FISCAL_WS_USER, fiscal_ws/user;
// TAVRO_FISCAL_WS_PASSWORD, fiscal_ws/password).
QString fiscalWsPath();
QString fiscalWsUser();
QString fiscalWsPassword();

} // namespace InstallationSettings

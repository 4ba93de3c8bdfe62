/*
 * Reads the lock wait from TAVRO_BUSY_TIMEOUT, then the settings file. A missing, empty,
 * non-numeric or negative value gives 5000 milliseconds.
 */
#include "platform/db/BusyTimeout.h"

#include "platform/core/Settings.h"

namespace tavro::db {

int busyTimeoutMilliseconds()
{
    constexpr int kDefault = 5000;
    bool ok = false;
    const int milliseconds = Settings::value(QStringLiteral("TAVRO_BUSY_TIMEOUT"),
                                             QStringLiteral("database/busy_timeout"))
                                 .toInt(&ok);
    return ok && milliseconds >= 0 ? milliseconds : kDefault;
}

} // namespace tavro::db

#pragma once

namespace tavro::db {

// How long a statement waits for another session's lock before it fails as busy:
// TAVRO_BUSY_TIMEOUT or database/busy_timeout of the settings, in milliseconds (5000 when
// unset or not a number). Every engine waits the same.
int busyTimeoutMilliseconds();

} // namespace tavro::db

#pragma once

namespace tavro::db {
class SqliteConnection;
}

namespace tavro::suite {

struct SessionState;

namespace detail {

// Each package of the suite registers its routines on a new connection; those that keep
// package variables get the session's state.
void registerPkgTavro(db::SqliteConnection &connection, SessionState *state);
void registerPkgErro(db::SqliteConnection &connection);
void registerPkgContaContabil(db::SqliteConnection &connection);
void registerPkgInconsistenciaContabil(db::SqliteConnection &connection, SessionState *state);
void registerRoleStatement(db::SqliteConnection &connection);

// Sets up one new connection: reference checks on, package state, every routine.
void initializeSession(db::SqliteConnection &connection);

} // namespace detail
} // namespace tavro::suite

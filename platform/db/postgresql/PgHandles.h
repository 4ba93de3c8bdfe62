#pragma once

#include "platform/db/EngineError.h"

#include <memory>

struct pg_conn;
struct pg_result;

namespace tavro::db {

struct PgConnDeleter
{
    void operator()(pg_conn *connection) const;
};
using PgConnHandle = std::unique_ptr<pg_conn, PgConnDeleter>;

struct PgResultDeleter
{
    void operator()(pg_result *result) const;
};
using PgResult = std::unique_ptr<pg_result, PgResultDeleter>;

// Whether a result is a success (rows, or a command that ran).
bool pgSucceeded(const pg_result *result);
// The server's error of a failed result: its text and SQLSTATE ("... (SQLSTATE 23505)"),
// its kind read from the SQLSTATE.
EngineError pgError(const pg_result *result, pg_conn *connection);
// The kind of a SQLSTATE.
DatabaseFailure pgFailure(const QString &sqlState);

} // namespace tavro::db

/*
 * Turns whatever an SQL function body throws into the calling statement's error, so SQLite's C
 * frames never see a C++ exception: reportCurrentException sorts the exception in flight by type,
 * and setSqliteError hands its message to SQLite as UTF-8.
 */
#include "platform/db/sqlite/SqliteCallGuard.h"

#include "platform/core/Errors.h"

#include <sqlite3.h>

#include <exception>

namespace tavro::db {

void setSqliteError(sqlite3_context *context, const QString &message) noexcept
{
    try {
        const QByteArray text = message.toUtf8();
        sqlite3_result_error(context, text.constData(), int(text.size()));
    } catch (...) {
        // If building the UTF-8 copy throws, the statement still fails, reported as out of memory.
        sqlite3_result_error_nomem(context);
    }
}

void reportCurrentException(sqlite3_context *context) noexcept
{
    try {
        try {
            // Rethrowing the exception being handled lets the clauses below pick its kind, which
            // is why this runs only inside a catch block.
            throw;
        } catch (const Error &error) {
            setSqliteError(context, error.message());
        } catch (const std::exception &error) {
            setSqliteError(context, QString::fromUtf8(error.what()));
        } catch (...) {
            setSqliteError(context, QStringLiteral("Erro interno em rotina do banco de dados."));
        }
    } catch (...) {
        // Not even the message could be made.
        sqlite3_result_error_nomem(context);
    }
}

} // namespace tavro::db

/*
 * Connects SQLite's function callbacks to the suite's routines. `argument` turns each
 * `sqlite3_value` into a QVariant, the body computes a QVariant, and `setResult` hands it back to
 * SQLite. `guardSqliteCall` wraps both steps, so an error thrown there becomes the calling
 * statement's error. `InnerStatement` lets a routine run SQL on the connection that invoked it,
 * through `SqliteConnection::prepareOn`. `routineState` casts the user data given at registration
 * to the routine's state type.
 */
#include "suite/RoutineCall.h"

#include "platform/core/Errors.h"
#include "platform/db/sqlite/SqliteCallGuard.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <sqlite3.h>

namespace tavro::suite::detail {

namespace {

void setResult(sqlite3_context *context, const QVariant &value)
{
    // A default-constructed (invalid) QVariant and a typed null both come back to SQL as NULL.
    if (value.isNull() || !value.isValid()) {
        sqlite3_result_null(context);
        return;
    }
    switch (value.typeId()) {
    // Int, LongLong and Bool all become SQL integers, so true is returned as 1.
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        sqlite3_result_int64(context, value.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_result_double(context, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes before the local QByteArray is freed at the
        // end of this case.
        sqlite3_result_blob64(context,
                              bytes.constData(),
                              sqlite3_uint64(bytes.size()),
                              SQLITE_TRANSIENT);
        break;
    }
    // Every other type, QString included, goes back as UTF-8 text through toString(); a type with
    // no string conversion yields empty text.
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_result_text64(context,
                              text.constData(),
                              sqlite3_uint64(text.size()),
                              SQLITE_TRANSIENT,
                              SQLITE_UTF8);
    }
    }
}

} // namespace

void runRoutine(sqlite3_context *context, const std::function<QVariant()> &body)
{
    // setResult runs inside the guard as well, so a failure while converting the result is
    // reported like a failure of the body.
    db::guardSqliteCall(context, [&] { setResult(context, body()); });
}

QVariant argument(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_BLOB: {
        // The length comes from sqlite3_value_bytes, so blobs and text keep any embedded zero
        // bytes.
        const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
        return QVariant(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default: {
        // The byte count is read after sqlite3_value_text, so it measures the UTF-8 form that was
        // just fetched.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(value)));
    }
    }
}

sqlite3 *connectionOf(sqlite3_context *context)
{
    return sqlite3_context_db_handle(context);
}

void *userDataOf(sqlite3_context *context)
{
    return sqlite3_user_data(context);
}

// The engine's statement; its errors, DatabaseError, become the routine's.
InnerStatement::InnerStatement(sqlite3 *db, const char *sql)
    : m_statement(db::SqliteConnection::prepareOn(db, QString::fromUtf8(sql)))
{}

// Defined here rather than in the header because db::Statement is only forward-declared there, and
// unique_ptr needs the complete type to delete it.
InnerStatement::~InnerStatement() = default;

void InnerStatement::bind(int position, const QVariant &value)
{
    m_statement->bind(position, value);
}

bool InnerStatement::next()
{
    return m_statement->step();
}

QVariant InnerStatement::value(int column) const
{
    return m_statement->value(column);
}

} // namespace tavro::suite::detail

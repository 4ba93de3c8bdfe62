/*
 * Wraps a prepared SQLite statement behind the Statement interface and maps SQLite result codes to
 * DatabaseFailure kinds. The constructor prepares exactly one statement and notes the connection's
 * running change total. bind converts Qt values to SQLite types, step advances to a row or to the
 * end, and value, cell, readCells and packCells read the current row. isReadOnly compares the
 * change total with the one noted at prepare or at the last reset. The cell readers hold the
 * connection's mutex for a whole row instead of taking it for each value.
 */
#include "platform/db/sqlite/SqliteStatement.h"

#include "platform/core/Errors.h"
#include "platform/db/CellPacking.h"
#include "platform/db/PackedRow.h"

#include <QDateTime>

#include <sqlite3.h>

namespace tavro::db {

void SqliteStatementDeleter::operator()(sqlite3_stmt *statement) const
{
    sqlite3_finalize(statement);
}

QString sqliteErrorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

DatabaseFailure sqliteFailure(int code, const QString &text)
{
    // Extended constraint codes are checked first, because they name the kind of constraint; every
    // other code falls through to its primary code below.
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return DatabaseFailure::Unique;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return DatabaseFailure::ForeignKey;
    case SQLITE_CONSTRAINT_NOTNULL:
        return DatabaseFailure::NotNull;
    case SQLITE_CONSTRAINT_CHECK:
        return DatabaseFailure::Check;
    default:
        break;
    }
    // The low byte of an extended code is its primary code, so SQLITE_IOERR_READ lands on
    // InputOutput and SQLITE_BUSY_SNAPSHOT on Busy; a constraint code not named above ends as
    // Other.
    switch (code & 0xff) {
    case SQLITE_BUSY:
        return DatabaseFailure::Busy;
    case SQLITE_LOCKED:
        return DatabaseFailure::Locked;
    case SQLITE_FULL:
        return DatabaseFailure::Full;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return DatabaseFailure::ReadOnly;
    case SQLITE_NOTADB:
        return DatabaseFailure::NotADatabase;
    case SQLITE_CORRUPT:
        return DatabaseFailure::Corrupt;
    case SQLITE_IOERR:
        return DatabaseFailure::InputOutput;
    case SQLITE_TOOBIG:
        return DatabaseFailure::TooBig;
    case SQLITE_INTERRUPT:
        return DatabaseFailure::Interrupted;
    case SQLITE_ERROR:
        // Kinds SQLite reports only by their text.
        if (text.startsWith(u"integer overflow"))
            return DatabaseFailure::Overflow;
        if (text.startsWith(u"unrecognized token"))
            return DatabaseFailure::BadToken;
        return DatabaseFailure::Other;
    default:
        return DatabaseFailure::Other;
    }
}

EngineError sqliteError(sqlite3 *db)
{
    const QString text = sqliteErrorText(db);
    // The extended code is read so that the first switch of sqliteFailure can see which constraint
    // failed.
    return EngineError(text, sqliteFailure(sqlite3_extended_errcode(db), text));
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql)
    : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    // tail is set to the first byte after the first statement, so a text holding two statements
    // leaves tail short of the end.
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &statement, &tail) != SQLITE_OK)
        throw sqliteError(db);
    m_statement.reset(statement);
    if (statement && tail && tail < utf8.constData() + utf8.size()) {
        // What follows the first statement may only be blanks and comments.
        sqlite3_stmt *next = nullptr;
        // Preparing the rest gives no statement when it holds only blanks or comments; an error or
        // a second statement rejects the whole text, and next is finalized in every case.
        const int rc = sqlite3_prepare_v2(db,
                                          tail,
                                          int(utf8.constData() + utf8.size() - tail),
                                          &next,
                                          nullptr);
        sqlite3_finalize(next);
        if (rc != SQLITE_OK || next)
            throw DatabaseError(QStringLiteral("o texto contém mais de uma instrução"));
    }
    if (!statement) { // only blanks or comments: a statement that does nothing
        sqlite3_prepare_v2(db, "SELECT 1 WHERE 0", -1, &statement, nullptr);
        m_statement.reset(statement);
    }
    // The change total at prepare is the baseline for isReadOnly, which counts any change after it
    // as a write by this statement.
    m_changesAtPrepare = sqlite3_total_changes64(db);
}

bool SqliteStatement::isReadOnly() const
{
    // sqlite3_stmt_readonly judges only the statement's own text, but a function it calls may
    // write through the same connection, and the change total catches that. Example: a SELECT that
    // calls a routine inserting one row moves the total by one, so the statement no longer counts
    // as read-only.
    return sqlite3_stmt_readonly(m_statement.get()) != 0
           && sqlite3_total_changes64(m_db) == m_changesAtPrepare;
}

int SqliteStatement::parameterCount() const
{
    // With ?N numbering, SQLite reports the highest N here.
    return sqlite3_bind_parameter_count(m_statement.get());
}

void SqliteStatement::bind(int position, const QVariant &value)
{
    sqlite3_stmt *statement = m_statement.get();
    int rc = SQLITE_OK;
    // Positions start at 1, as SQLite's do; a null variant and an invalid variant both bind NULL.
    if (value.isNull() || !value.isValid()) {
        rc = sqlite3_bind_null(statement, position);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            // SQLite has no boolean type, so booleans are stored as 1 or 0.
            rc = sqlite3_bind_int(statement, position, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
            // Every integer width is bound as a 64-bit integer.
            rc = sqlite3_bind_int64(statement, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so the local array may be freed once
            // the call returns.
            rc = sqlite3_bind_blob64(statement,
                                     position,
                                     bytes.constData(),
                                     sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            // A date takes the text shape of a date-time with its time at midnight, so both kinds
            // read back alike; no time zone is applied, and a date-time keeps whole seconds only.
            rc = bindText(position, value.toDate().toString(u"yyyy-MM-dd 00:00:00"));
            break;
        case QMetaType::QDateTime:
            rc = bindText(position, value.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss"));
            break;
        default: {
            // Oracle stores an empty text as NULL; the module's SQL relies on it.
            const QString text = value.toString();
            rc = text.isEmpty() ? sqlite3_bind_null(statement, position) : bindText(position, text);
        }
        }
    }
    // Any binding failure, such as a position out of range, throws with the connection's message.
    if (rc != SQLITE_OK)
        throw sqliteError(m_db);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        // The count of rows the finished statement changed is kept for rowsAffected. It is read
        // only at the end, so it keeps its old value while rows are still coming.
        m_rowsAffected = sqlite3_changes64(m_db);
        return false;
    }
    // The error is read before the reset, so its text and code are the ones the step left; the
    // reset then lets the statement run again.
    const EngineError error = sqliteError(m_db);
    sqlite3_reset(m_statement.get());
    throw error;
}

void SqliteStatement::reset()
{
    // Clearing the bindings sets every parameter back to NULL. The change total is noted again so
    // that isReadOnly judges only the next run.
    sqlite3_reset(m_statement.get());
    sqlite3_clear_bindings(m_statement.get());
    m_changesAtPrepare = sqlite3_total_changes64(m_db);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement.get());
}

quint64 SqliteStatement::columnsGeneration() const
{
    // Every automatic re-preparation: a schema change, which may change the columns.
    return quint64(sqlite3_stmt_status(m_statement.get(), SQLITE_STMTSTATUS_REPREPARE, 0));
}

QString SqliteStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement.get(), column));
}

QString SqliteStatement::declaredType(int column) const
{
    // SQLite gives no declared type for an expression or a computed column, so such columns yield
    // an empty string.
    const char *type = sqlite3_column_decltype(m_statement.get(), column);
    return type ? QString::fromUtf8(type) : QString();
}

QVariant SqliteStatement::value(int column) const
{
    sqlite3_stmt *statement = m_statement.get();
    // The storage class of the current cell picks the QVariant type; a NULL cell gives an invalid
    // QVariant.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default: {
        // The text is fetched before its byte count, so the count measures the UTF-8 form that the
        // text call produced.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

namespace {

// A cell from its value. The value calls take no mutex: the caller holds the connection's,
// where each column call would take it and let it go again (three calls a cell).
void readValue(sqlite3_value *value, Cell &cell)
{
    // Only the members of the cell's kind are written: a row is many cells.
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        cell.kind = Cell::Kind::Null;
        break;
    case SQLITE_INTEGER:
        cell.kind = Cell::Kind::Integer;
        cell.integer = sqlite3_value_int64(value);
        break;
    case SQLITE_FLOAT:
        cell.kind = Cell::Kind::Float;
        cell.real = sqlite3_value_double(value);
        break;
    case SQLITE_BLOB:
        cell.kind = Cell::Kind::Blob;
        // The blob and text pointers point into SQLite's memory. They stay valid only until the
        // statement steps again, is reset or is finalized, so a cell must be used before then.
        cell.data = static_cast<const char *>(sqlite3_value_blob(value));
        cell.size = sqlite3_value_bytes(value);
        break;
    default:
        cell.kind = Cell::Kind::Text;
        // As in value, the text is taken before its size.
        cell.data = reinterpret_cast<const char *>(sqlite3_value_text(value));
        cell.size = sqlite3_value_bytes(value);
        break;
    }
}

// Holds the connection's mutex over a row's cells: each value call would take it and let
// it go again.
class DbMutexHold
{
public:
    explicit DbMutexHold(sqlite3 *db)
        : m_mutex(sqlite3_db_mutex(db))
    {
        // When the connection has no mutex, sqlite3_db_mutex returns null, and entering and
        // leaving it then do nothing.
        sqlite3_mutex_enter(m_mutex);
    }
    ~DbMutexHold() { sqlite3_mutex_leave(m_mutex); }
    DbMutexHold(const DbMutexHold &) = delete;
    DbMutexHold &operator=(const DbMutexHold &) = delete;

private:
    sqlite3_mutex *m_mutex;
};

} // namespace

Cell SqliteStatement::cell(int column) const
{
    Cell cell;
    // One cell is read as a run of length one that starts at column.
    readCells(&cell, 1, column);
    return cell;
}

void SqliteStatement::readCells(Cell *cells, int count) const
{
    readCells(cells, count, 0);
}

void SqliteStatement::readCells(Cell *cells, int count, int first) const
{
    sqlite3_stmt *statement = m_statement.get();
    // The hold lasts for the whole loop and ends when the function returns.
    const DbMutexHold hold(m_db);
    // cells[n] receives column first + n, so the caller's array must hold count cells.
    for (int n = 0; n < count; ++n)
        readValue(sqlite3_column_value(statement, first + n), cells[n]);
}

void SqliteStatement::packCells(PackedRowBuilder &builder, FieldType *types, int count) const
{
    sqlite3_stmt *statement = m_statement.get();
    const DbMutexHold hold(m_db);
    for (int n = 0; n < count; ++n) {
        sqlite3_value *value = sqlite3_column_value(statement, n);
        const FieldType type = types[n];
        // The kinds a list's columns mostly hold, packed straight from the value; the rest
        // (a date's text, a column's first value, a value of another kind) as a cell.
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            builder.addNull();
            continue;
        case SQLITE_INTEGER:
            // Example: an integer in a column typed Integer is added directly, while the same
            // integer in a column typed Float falls to the cell path below.
            if (type == FieldType::Integer) {
                builder.addInteger(sqlite3_value_int64(value));
                continue;
            }
            break;
        case SQLITE_FLOAT:
            if (type == FieldType::Float) {
                builder.addFloat(sqlite3_value_double(value));
                continue;
            }
            break;
        case SQLITE_TEXT:
            if (type == FieldType::String || type == FieldType::Memo) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
                builder.addText(text, sqlite3_value_bytes(value));
                continue;
            }
            break;
        default:
            break;
        }
        // The fallback reads the value as a cell and lets packCell shape it for the column's type.
        Cell cell;
        readValue(value, cell);
        packCell(builder, cell, types[n]);
    }
}

int SqliteStatement::bindText(int position, const QString &text)
{
    // The UTF-8 copy is local, and SQLITE_TRANSIENT makes SQLite keep its own copy; the result
    // code goes back to bind, which throws on failure.
    const QByteArray utf8 = text.toUtf8();
    return sqlite3_bind_text64(m_statement.get(),
                               position,
                               utf8.constData(),
                               sqlite3_uint64(utf8.size()),
                               SQLITE_TRANSIENT,
                               SQLITE_UTF8);
}

} // namespace tavro::db

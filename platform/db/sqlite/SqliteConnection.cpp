/*
 * Opens a session database (session.db in a folder, or in memory), attaches each schema as its own
 * database, registers the Oracle functions and the process-wide initializers, and carries out the
 * driver's prepare, transaction, savepoint and write-refusal hooks. open and openInMemory run the
 * steps in a fixed order: handle, journal mode, attachments, then runInitializers. While writes
 * are refused, the authorizer installed there denies any statement calling a function not recorded
 * as a pure read, and drv_prepare turns that denial into a message naming the routine.
 */
#include "platform/db/sqlite/SqliteConnection.h"

#include "platform/core/Errors.h"
#include "platform/db/BusyTimeout.h"
#include "platform/db/ProgressWatch.h"
#include "platform/db/sqlite/OracleFunctions.h"
#include "platform/db/sqlite/SqliteStatement.h"

#include <QDir>

#include <sqlite3.h>

#include <utility>

namespace tavro::db {

namespace {

// The key lets a later addInitializer with the same key replace the entry instead of adding a
// second one.
struct InitializerEntry
{
    QString key;
    SqliteConnection::Initializer initializer;
};

// One list shared by every connection in the process, built on first use; open and openInMemory
// each run it once, so an initializer added later reaches only connections opened after that.
std::vector<InitializerEntry> &initializers()
{
    static std::vector<InitializerEntry> list;
    return list;
}

// Virtual-machine steps between two calls of a connection's progress watcher: a few
// hundred microseconds of work.
constexpr int kProgressSteps = 1000;

SqliteHandle openHandle(const QString &path)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(),
                                   &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   nullptr);
    // The handle is owned before rc is checked, so a handle SQLite gives back on failure is closed
    // by the deleter when the exception unwinds.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        // A null handle here means SQLite could not even allocate one.
        const QString message = raw ? sqliteErrorText(raw) : QStringLiteral("out of memory");
        throw EngineError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                              .arg(path, message),
                          sqliteFailure(rc, message));
    }
    // Calls return only the primary result codes, such as SQLITE_BUSY, not their extended
    // variants.
    sqlite3_extended_result_codes(raw, 0);
    // A locked database is retried for this many milliseconds before a call fails as busy.
    sqlite3_busy_timeout(raw, busyTimeoutMilliseconds());
    return db;
}

// SQLite interrupts the running statement when this returns nonzero, so a watcher answering true
// stops it.
int watchProgress(void *connection)
{
    try {
        return askProgressWatcher(*static_cast<SqliteConnection *>(connection)) ? 1 : 0;
    } catch (...) {
        return 1; // a watcher that fails stops the statement rather than the program
    }
}

} // namespace

// An open transaction is rolled back before the handle is closed, so closing never leaves
// uncommitted work behind.
void SqliteHandleDeleter::operator()(sqlite3 *db) const
{
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

// The switch turns the progress handler on only while a watcher is active, so unwatched statements
// pay nothing for it.
SqliteConnection::SqliteConnection(SqliteHandle db, QString folder, QStringList schemas)
    : m_db(std::move(db))
    , m_folder(std::move(folder))
    , m_schemas(std::move(schemas))
{
    // SQLite's progress handler runs only while someone watches: lists read many rows.
    setProgressSwitch(*this, [this](bool watching) {
        if (watching)
            sqlite3_progress_handler(m_db.get(), kProgressSteps, &watchProgress, this);
        else
            sqlite3_progress_handler(m_db.get(), 0, nullptr, nullptr);
    });
}

SqliteConnection::~SqliteConnection()
{
    // Kept statements are finalized while the handle is still open.
    dropReusableStatements();
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString &folder,
                                                         const QStringList &schemas)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw DatabaseError(
            QStringLiteral("Não foi possível criar a pasta do banco de dados: %1").arg(folder));
    const QDir dir(folder);
    std::unique_ptr<SqliteConnection> connection(
        new SqliteConnection(openHandle(dir.filePath(QStringLiteral("session.db"))),
                             dir.absolutePath(),
                             schemas));
    connection->executeScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
    // Each schema becomes the file <schema>.db in the folder; the attach order is also the order
    // in which ORA_NEXTVAL('SQ_X') searches for a sequence.
    connection->attachSchemas(false);
    connection->runInitializers();
    return connection;
}

std::unique_ptr<SqliteConnection> SqliteConnection::openInMemory(const QStringList &schemas)
{
    std::unique_ptr<SqliteConnection> connection(
        new SqliteConnection(openHandle(QStringLiteral(":memory:")), QString(), schemas));
    // Each schema gets its own private memory database, so nothing outlives the connection.
    connection->attachSchemas(true);
    connection->runInitializers();
    return connection;
}

void SqliteConnection::attachSchemas(bool inMemory)
{
    const QDir dir(m_folder);
    for (const QString &schema : m_schemas) {
        const QString path = inMemory ? QStringLiteral(":memory:")
                                      : dir.filePath(schema + QStringLiteral(".db"));
        // The schema name goes in quotes inside the SQL, while the file path travels as a bound
        // parameter.
        auto statement = prepare(QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(schema));
        statement->bind(1, path);
        statement->step();
    }
    // Each attached file keeps its own rollback journal; the super-journal makes one
    // transaction atomic across them.
    for (const QString &schema : m_schemas)
        executeScript(QStringLiteral("PRAGMA \"%1\".journal_mode=DELETE").arg(schema));
}

// A known key keeps its place in the list and takes the new initializer; a new key goes to the
// end, and initializers run in list order.
void SqliteConnection::addInitializer(const QString &key, Initializer initializer)
{
    for (auto &entry : initializers()) {
        if (entry.key == key) {
            entry.initializer = std::move(initializer);
            return;
        }
    }
    initializers().push_back({key, std::move(initializer)});
}

// Order matters: the engine's functions are listed before any of ours exist, then the Oracle
// functions that only read (all but ORA_NEXTVAL) are added, and the authorizer is in place before
// the initializers run their statements.
void SqliteConnection::runInitializers()
{
    // The engine's own functions only compute; listed before any of ours is registered.
    auto builtIn = prepare(QStringLiteral("SELECT name FROM pragma_function_list"));
    while (builtIn->step())
        m_pureFunctions.insert(builtIn->value(0).toString().toUpper().toUtf8());
    builtIn.reset();
    for (const QByteArray &name : registerOracleFunctions(m_db.get()))
        m_pureFunctions.insert(name.toUpper());
    sqlite3_set_authorizer(m_db.get(), &SqliteConnection::authorize, this);
    for (const auto &entry : initializers())
        entry.initializer(*this);
}

std::unique_ptr<Statement> SqliteConnection::drv_prepare(const QString &engineSql)
{
    // Cleared so that a routine name left by an earlier refusal cannot relabel an unrelated
    // prepare error; authorize fills it while the statement is prepared.
    m_refusedRoutine.clear();
    try {
        return prepareOn(m_db.get(), engineSql);
    } catch (const DatabaseError &) {
        if (m_refusedRoutine.isEmpty())
            throw;
        // The engine says only "not authorized".
        throw DatabaseError(routineRefusedWhileReading(m_refusedRoutine));
    }
}

// Seen by the engine as it prepares each statement: while writes are refused, a function
// that is no pure read refuses the statement before any of it runs.
int SqliteConnection::authorize(
    void *connection, int action, const char *, const char *function, const char *, const char *)
{
    auto *self = static_cast<SqliteConnection *>(connection);
    // Only function calls are judged, and only while writes are refused; every other action
    // passes.
    if (action != SQLITE_FUNCTION || !self->m_onlyPureRoutines || !function)
        return SQLITE_OK;
    const QByteArray name = QByteArray(function).toUpper();
    if (self->m_pureFunctions.contains(name))
        return SQLITE_OK;
    // m_routineNames maps the upper-case engine name to the name given to createRoutine; other
    // functions are reported in their own spelling.
    self->m_refusedRoutine = self->m_routineNames.value(name, QString::fromUtf8(function));
    return SQLITE_DENY;
}

std::unique_ptr<Statement> SqliteConnection::prepareOn(sqlite3 *db, const QString &engineSql)
{
    return std::make_unique<SqliteStatement>(db, engineSql);
}

// The text may hold several statements; the message comes from sqlite3_exec when it gives one,
// otherwise from the connection.
void SqliteConnection::executeScript(const QString &engineSql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db.get(), engineSql.toUtf8().constData(), nullptr, nullptr, &error)
        != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : sqliteErrorText(m_db.get());
        sqlite3_free(error);
        throw EngineError(message, sqliteFailure(sqlite3_extended_errcode(m_db.get()), message));
    }
}

void SqliteConnection::drv_begin()
{
    // The write lock is taken now, waiting its turn behind another session's write: a
    // transaction that read first and then asked for it would be refused at once, since
    // waiting could not help it.
    executeScript(QStringLiteral("BEGIN IMMEDIATE"));
}

void SqliteConnection::drv_commit()
{
    executeScript(QStringLiteral("COMMIT"));
}

void SqliteConnection::drv_rollback()
{
    executeScript(QStringLiteral("ROLLBACK"));
}

// Zero autocommit means a BEGIN, or a SAVEPOINT opened outside a transaction, is still open.
bool SqliteConnection::drv_inTransaction() const
{
    return sqlite3_get_autocommit(m_db.get()) == 0;
}

void SqliteConnection::drv_savepoint(const QString &name)
{
    executeScript(QStringLiteral("SAVEPOINT \"%1\"").arg(name));
}

void SqliteConnection::drv_releaseSavepoint(const QString &name)
{
    executeScript(QStringLiteral("RELEASE SAVEPOINT \"%1\"").arg(name));
}

void SqliteConnection::drv_rollbackToSavepoint(const QString &name)
{
    executeScript(QStringLiteral("ROLLBACK TO SAVEPOINT \"%1\"").arg(name));
}

void SqliteConnection::drv_setWritesRefused(bool refused)
{
    executeScript(refused ? QStringLiteral("PRAGMA query_only = 1")
                          : QStringLiteral("PRAGMA query_only = 0"));
    m_onlyPureRoutines = refused;
}

void SqliteConnection::createRoutine(const QString &qualifiedName,
                                     int argCount,
                                     Function function,
                                     void *userData,
                                     RoutineEffect effect)
{
    const QByteArray name = SqliteDialect::routineEngineName(qualifiedName).toUtf8();
    // A failed registration throws before any bookkeeping, leaving the dialect and the name maps
    // unchanged.
    if (sqlite3_create_function_v2(m_db.get(),
                                   name.constData(),
                                   argCount,
                                   SQLITE_UTF8,
                                   userData,
                                   function,
                                   nullptr,
                                   nullptr,
                                   nullptr)
        != SQLITE_OK)
        throw sqliteError(m_db.get());
    m_dialect.addRoutine(qualifiedName);
    // Upper case matches the key authorize looks up, since it upper-cases the called name too.
    const QByteArray key = name.toUpper();
    m_routineNames.insert(key, qualifiedName);
    // Registering a name again with another effect removes it from the pure set, so while writes
    // are refused the routine is denied even if the name was pure before.
    if (effect == RoutineEffect::PureRead)
        m_pureFunctions.insert(key);
    else
        m_pureFunctions.remove(key);
}

} // namespace tavro::db

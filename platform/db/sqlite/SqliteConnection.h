#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RoutineEffect.h"
#include "platform/db/sqlite/SqliteDialect.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace tavro::db {

// Rolls back what is open and closes a database handle.
struct SqliteHandleDeleter
{
    void operator()(sqlite3 *db) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteHandleDeleter>;

// The embedded engine. A database location is a folder: session.db is the main file,
// and each schema the caller names is a file of its own attached under the schema's name
// (TAVRO.db as TAVRO, ...), so "TAVRO_FIS.EMPRESA" resolves natively. Rollback journal,
// so one transaction is atomic across the attached files.
class SqliteConnection final : public Connection
{
public:
    using Initializer = std::function<void(SqliteConnection &)>;
    using Function = void (*)(sqlite3_context *, int, sqlite3_value **);

    ~SqliteConnection() override;

    // Opens (creating the files when missing) the database in folder with schemas
    // attached. Throws DatabaseError.
    static std::unique_ptr<SqliteConnection> open(const QString &folder, const QStringList &schemas);
    // A private in-memory database with schemas attached: for tests.
    static std::unique_ptr<SqliteConnection> openInMemory(const QStringList &schemas);

    // Run on every connection opened after the call, in the order added (the suite
    // registers its package routines this way). Process-wide.
    static void addInitializer(const QString &key, Initializer initializer);

    // A statement on a raw handle: for code that runs inside an SQL function, which is
    // given the handle of the connection that called it.
    static std::unique_ptr<Statement> prepareOn(sqlite3 *db, const QString &engineSql);
    const OracleDialect &dialect() const override { return m_dialect; }

    // Runs a script of SQLite statements separated by semicolons. Throws DatabaseError.
    void executeScript(const QString &engineSql);

    using RoutineEffect = db::RoutineEffect;

    // Registers a suite routine: an SQL function under routineEngineName(qualifiedName),
    // with argCount arguments (-1: any), and teaches the dialect to call it.
    void createRoutine(const QString &qualifiedName,
                       int argCount,
                       Function function,
                       void *userData,
                       RoutineEffect effect);

    sqlite3 *handle() const { return m_db.get(); }
    QString folder() const { return m_folder; }
    const QStringList &schemas() const { return m_schemas; }

protected:
    std::unique_ptr<Statement> drv_prepare(const QString &engineSql) override;
    void drv_begin() override;
    void drv_commit() override;
    void drv_rollback() override;
    bool drv_inTransaction() const override;
    void drv_savepoint(const QString &name) override;
    void drv_releaseSavepoint(const QString &name) override;
    void drv_rollbackToSavepoint(const QString &name) override;
    // Refusing writes also refuses, as it is prepared, a statement that calls a routine not
    // registered as a pure read: such a routine may change the session without writing a
    // row (its user, its company), which no write check sees.
    void drv_setWritesRefused(bool refused) override;

private:
    SqliteConnection(SqliteHandle db, QString folder, QStringList schemas);
    void attachSchemas(bool inMemory);
    void runInitializers();
    static int authorize(void *connection,
                         int action,
                         const char *,
                         const char *function,
                         const char *,
                         const char *);

    SqliteHandle m_db;
    QString m_folder;
    QStringList m_schemas;
    SqliteDialect m_dialect;
    // Upper-case engine names of the functions a statement may call while writes are
    // refused: the engine's own and those registered as pure reads.
    QSet<QByteArray> m_pureFunctions;
    QHash<QByteArray, QString> m_routineNames; // engine name -> registered name
    bool m_onlyPureRoutines = false;
    QString m_refusedRoutine;
};

} // namespace tavro::db

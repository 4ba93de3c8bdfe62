#pragma once

#include "platform/db/Connection.h"
#include "platform/db/sqlite/SqliteDialect.h"

#include <QStringList>

#include <functional>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

namespace tavro::db {

// The embedded engine. A database location is a folder: session.db is the main file,
// and each schema of the suite is a file of its own attached under the schema's name
// (TAVRO.db as TAVRO, ...), so "TAVRO_FIS.EMPRESA" resolves natively. Rollback journal,
// so one transaction is atomic across the attached files.
class SqliteConnection final : public Connection
{
public:
    using Initializer = std::function<void(SqliteConnection &)>;
    using Function = void (*)(sqlite3_context *, int, sqlite3_value **);

    ~SqliteConnection() override;

    static QStringList defaultSchemas(); // TAVRO TAVRO_FIS TAVRO_FIN TAVRO_MAT TAVRO_GER TAVRO_PDV

    // Opens (creating the files when missing) the database in folder. Throws DatabaseError.
    static std::unique_ptr<SqliteConnection> open(const QString &folder);
    // A private in-memory database with the same schemas attached: for tests.
    static std::unique_ptr<SqliteConnection> openInMemory();

    // Run on every connection opened after the call, in the order added (the suite
    // registers its package routines this way). Process-wide.
    static void addInitializer(const QString &key, Initializer initializer);

    std::unique_ptr<Statement> prepare(const QString &engineSql) override;
    // A statement on a raw handle: for code that runs inside an SQL function, which is
    // given the handle of the connection that called it.
    static std::unique_ptr<Statement> prepareOn(sqlite3 *db, const QString &engineSql);
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    void savepoint(const QString &name) override;
    void releaseSavepoint(const QString &name) override;
    void rollbackToSavepoint(const QString &name) override;
    const OracleDialect &dialect() const override { return m_dialect; }

    // Runs a script of SQLite statements separated by semicolons. Throws DatabaseError.
    void executeScript(const QString &engineSql);

    // Registers a suite routine: an SQL function under routineEngineName(qualifiedName),
    // with argCount arguments (-1: any), and teaches the dialect to call it.
    void createRoutine(const QString &qualifiedName, int argCount, Function function,
                       void *userData);

    sqlite3 *handle() const { return m_db; }
    QString folder() const { return m_folder; }

private:
    SqliteConnection(sqlite3 *db, QString folder);
    void attachSchemas(const QStringList &schemas, bool inMemory);
    void runInitializers();

    sqlite3 *m_db = nullptr;
    QString m_folder;
    SqliteDialect m_dialect;
};

// Text of the last error of a SQLite handle.
QString sqliteErrorText(sqlite3 *db);

} // namespace tavro::db

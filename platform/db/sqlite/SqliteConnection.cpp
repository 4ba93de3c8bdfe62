#include "platform/db/sqlite/SqliteConnection.h"

#include "platform/core/Errors.h"
#include "platform/db/sqlite/OracleFunctions.h"

#include <QDir>
#include <QMutex>

#include <sqlite3.h>

#include <utility>

namespace tavro::db {

namespace {

struct InitializerEntry
{
    QString key;
    SqliteConnection::Initializer initializer;
};

std::vector<InitializerEntry> &initializers()
{
    static std::vector<InitializerEntry> list;
    return list;
}

// A prepared SQLite statement; dates and texts come back as text, typed by the caller.
class SqliteStatement final : public Statement
{
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_stmt); }

    void bind(int position, const QVariant &value) override
    {
        int rc = SQLITE_OK;
        if (value.isNull() || !value.isValid()) {
            rc = sqlite3_bind_null(m_stmt, position);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m_stmt, position, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob64(m_stmt, position, bytes.constData(),
                                         sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDate:
                rc = bindText(position, value.toDate().toString(u"yyyy-MM-dd 00:00:00"));
                break;
            case QMetaType::QDateTime:
                rc = bindText(position, value.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss"));
                break;
            default: {
                // Oracle stores an empty text as NULL; the module's SQL relies on it.
                const QString text = value.toString();
                rc = text.isEmpty() ? sqlite3_bind_null(m_stmt, position)
                                    : bindText(position, text);
            }
            }
        }
        if (rc != SQLITE_OK)
            throw DatabaseError(sqliteErrorText(m_db));
    }

    bool step() override
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            m_rowsAffected = sqlite3_changes64(m_db);
            return false;
        }
        const QString message = sqliteErrorText(m_db);
        sqlite3_reset(m_stmt);
        throw DatabaseError(message);
    }

    void reset() override
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

    int columnCount() const override { return sqlite3_column_count(m_stmt); }

    QString columnName(int column) const override
    {
        return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
    }

    QString declaredType(int column) const override
    {
        const char *type = sqlite3_column_decltype(m_stmt, column);
        return type ? QString::fromUtf8(type) : QString();
    }

    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, column));
        case SQLITE_BLOB: {
            const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
            return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, column)));
        }
        default: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)));
        }
        }
    }

    qint64 rowsAffected() const override { return m_rowsAffected; }

private:
    int bindText(int position, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        return sqlite3_bind_text64(m_stmt, position, utf8.constData(),
                                   sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
    qint64 m_rowsAffected = 0;
};

sqlite3 *openHandle(const QString &path)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? sqliteErrorText(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Não foi possível abrir o banco de dados %1: %2")
                                .arg(path, message));
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 5000);
    return db;
}

} // namespace

QString sqliteErrorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

SqliteConnection::SqliteConnection(sqlite3 *db, QString folder)
    : m_db(db), m_folder(std::move(folder))
{
}

SqliteConnection::~SqliteConnection()
{
    if (m_db) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
    }
}

QStringList SqliteConnection::defaultSchemas()
{
    return {QStringLiteral("TAVRO"), QStringLiteral("TAVRO_FIS"), QStringLiteral("TAVRO_FIN"),
            QStringLiteral("TAVRO_MAT"), QStringLiteral("TAVRO_GER"), QStringLiteral("TAVRO_PDV")};
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw DatabaseError(QStringLiteral("Não foi possível criar a pasta do banco de dados: %1")
                                .arg(folder));
    const QDir dir(folder);
    std::unique_ptr<SqliteConnection> connection(
        new SqliteConnection(openHandle(dir.filePath(QStringLiteral("session.db"))),
                             dir.absolutePath()));
    connection->executeScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
    connection->attachSchemas(defaultSchemas(), false);
    connection->runInitializers();
    return connection;
}

std::unique_ptr<SqliteConnection> SqliteConnection::openInMemory()
{
    std::unique_ptr<SqliteConnection> connection(
        new SqliteConnection(openHandle(QStringLiteral(":memory:")), QString()));
    connection->attachSchemas(defaultSchemas(), true);
    connection->runInitializers();
    return connection;
}

void SqliteConnection::attachSchemas(const QStringList &schemas, bool inMemory)
{
    const QDir dir(m_folder);
    for (const QString &schema : schemas) {
        const QString path = inMemory ? QStringLiteral(":memory:")
                                      : dir.filePath(schema + QStringLiteral(".db"));
        auto statement = prepare(QStringLiteral("ATTACH DATABASE ?1 AS \"%1\"").arg(schema));
        statement->bind(1, path);
        statement->step();
    }
    // Each attached file keeps its own rollback journal; the super-journal makes one
    // transaction atomic across them.
    for (const QString &schema : schemas)
        executeScript(QStringLiteral("PRAGMA \"%1\".journal_mode=DELETE").arg(schema));
}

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

void SqliteConnection::runInitializers()
{
    registerOracleFunctions(m_db);
    for (const auto &entry : initializers())
        entry.initializer(*this);
}

std::unique_ptr<Statement> SqliteConnection::prepare(const QString &engineSql)
{
    return prepareOn(m_db, engineSql);
}

std::unique_ptr<Statement> SqliteConnection::prepareOn(sqlite3 *db, const QString &engineSql)
{
    const QByteArray utf8 = engineSql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK)
        throw DatabaseError(sqliteErrorText(db));
    if (!stmt) // only blanks or comments: a statement that does nothing
        sqlite3_prepare_v2(db, "SELECT 1 WHERE 0", -1, &stmt, nullptr);
    return std::make_unique<SqliteStatement>(db, stmt);
}

void SqliteConnection::executeScript(const QString &engineSql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, engineSql.toUtf8().constData(), nullptr, nullptr, &error)
        != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : sqliteErrorText(m_db);
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

void SqliteConnection::begin()
{
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Já existe uma transação aberta."));
    executeScript(QStringLiteral("BEGIN"));
}

void SqliteConnection::commit()
{
    if (inTransaction())
        executeScript(QStringLiteral("COMMIT"));
}

void SqliteConnection::rollback()
{
    if (inTransaction())
        executeScript(QStringLiteral("ROLLBACK"));
}

bool SqliteConnection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

void SqliteConnection::savepoint(const QString &name)
{
    executeScript(QStringLiteral("SAVEPOINT \"%1\"").arg(name));
}

void SqliteConnection::releaseSavepoint(const QString &name)
{
    executeScript(QStringLiteral("RELEASE SAVEPOINT \"%1\"").arg(name));
}

void SqliteConnection::rollbackToSavepoint(const QString &name)
{
    executeScript(QStringLiteral("ROLLBACK TO SAVEPOINT \"%1\"").arg(name));
}

void SqliteConnection::createRoutine(const QString &qualifiedName, int argCount,
                                     Function function, void *userData)
{
    const QByteArray name = SqliteDialect::routineEngineName(qualifiedName).toUtf8();
    if (sqlite3_create_function_v2(m_db, name.constData(), argCount, SQLITE_UTF8, userData,
                                   function, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DatabaseError(sqliteErrorText(m_db));
    m_dialect.addRoutine(qualifiedName);
}

} // namespace tavro::db

#pragma once

#include "platform/db/Connection.h"
#include "platform/db/postgresql/PgDialect.h"
#include "platform/db/postgresql/PgHandles.h"

#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

namespace tavro::db {

// The server engine, on libpq: a session on a PostgreSQL database named by a URI
// ("postgresql://host/database", "postgresql:///database?host=/run/socket"). A statement
// that fails inside a transaction undoes only its own work, as Oracle does (the server
// would otherwise refuse everything up to the rollback). A lock waits at most the busy
// time, and connecting at most kConnectSeconds, so the user's thread never waits for ever.
class PgConnection final : public Connection
{
public:
    static constexpr int kConnectSeconds = 10;

    ~PgConnection() override;

    // Connects and makes sure of the Oracle functions (TAVRO_ORA). The password is password
    // when given, else the URI's, PGPASSWORD's or libpq's password file's. Throws
    // DatabaseError, whose text never holds the URI or the password.
    static std::unique_ptr<PgConnection> open(const QString &uri, const QByteArray &password = {});

    // Whether text names a server database rather than a folder.
    static bool isUri(const QString &text);

    const OracleDialect &dialect() const override { return m_dialect; }
    PgDialect &pgDialect() { return m_dialect; }

    // Runs statements of the server's own SQL, separated by semicolons, in one go.
    void executeScript(const QString &engineSql);

    // Sends rows into table's columns with COPY, far quicker than inserts for many rows:
    // next fills the values of one row (a null QVariant for NULL; text, numbers, dates as
    // ISO text, bytes) and returns false when none is left. Part of the transaction open,
    // if any. Returns the rows the server took; throws DatabaseError as a statement does.
    using RowSource = std::function<bool(QVariantList &row)>;
    qint64 copyRows(const QString &table, const QStringList &columns, const RowSource &next);

    // For PgStatement. Run::Statement is a statement of the module's: atomic on its own
    // inside a transaction, and run read-only while writes are refused.
    enum class Run { Plain, Statement };
    PgResult run(const std::function<pg_result *(pg_conn *)> &call, Run kind = Run::Plain);
    void deallocate(const QByteArray &statementName);

protected:
    std::unique_ptr<Statement> drv_prepare(const QString &engineSql) override;
    void drv_begin() override;
    void drv_commit() override;
    void drv_rollback() override;
    bool drv_inTransaction() const override;
    void drv_savepoint(const QString &name) override;
    void drv_releaseSavepoint(const QString &name) override;
    void drv_rollbackToSavepoint(const QString &name) override;
    void drv_setWritesRefused(bool refused) override;

private:
    explicit PgConnection(PgConnHandle connection);
    void exec(const char *sql);
    void installOracleFunctions();

    PgConnHandle m_conn;
    PgDialect m_dialect;
    quint64 m_statements = 0;
    bool m_writesRefused = false;
    // The savepoint that began the transaction: releasing it commits, as on the embedded
    // engine, where a savepoint outside a transaction is one.
    QString m_outerSavepoint;
};

} // namespace tavro::db

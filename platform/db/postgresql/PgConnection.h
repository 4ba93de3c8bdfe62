#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RoutineEffect.h"
#include "platform/db/postgresql/PgDialect.h"
#include "platform/db/postgresql/PgHandles.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

namespace tavro::db {

class PgStatement;

// The server engine, on libpq: a session on a PostgreSQL database named by a URI
// ("postgresql://host/database", "postgresql:///database?host=/run/socket"). A statement
// that fails inside a transaction undoes only its own work, as Oracle does (the server
// would otherwise refuse everything up to the rollback). A lock waits at most the busy
// time, and connecting at most kConnectSeconds, so the user's thread never waits for ever;
// while a progress watcher is set, a statement that runs long is cancelled when it asks.
//
// Queries are read on demand through server cursors, several open at once. Outside the
// user's transaction the cursors live in a reader transaction of the connection's own,
// ended when the last cursor closes or before anything that writes or begins a transaction;
// cursors still open then (and at the end of the user's transaction) read the rows they
// have left first.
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

    // The planner settings every session runs with, as statements for the server. The
    // module's statements are short interactive reads, some with forty joins: compiling
    // one to machine code (JIT) takes seconds where running it takes milliseconds, and
    // trying every order of forty joins takes longer than the few rows it returns. The
    // joins are planned in the order written (the table the rows come from first), each
    // still by the way the planner finds cheapest.
    static const char *plannerSettings();

    const OracleDialect &dialect() const override { return m_dialect; }
    PgDialect &pgDialect() { return m_dialect; }

    // A routine of the suite, a server function, by its Oracle name: the dialect calls it.
    // While writes are refused, a statement that calls one that changes its session is
    // refused as it is prepared: the server tells no such routine (the suite keeps the
    // session's user and company outside any table) from one that only reads.
    void addRoutine(const QString &qualifiedName, RoutineEffect effect);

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
    // send sends a request (PQsend...) and returns whether it could.
    using Send = std::function<int(pg_conn *)>;
    enum class Run { Plain, Statement };
    PgResult run(const Send &send, Run kind = Run::Plain);
    // Sends requests (PQsendQueryParams, PQsendPrepare and the like; one statement each) in
    // one exchange, as one statement of the module's: all of them happen or none does.
    // Gives their results in order; throws the first failure.
    std::vector<PgResult> runTogether(const std::vector<Send> &sends);
    // A request for a statement without parameters, for runTogether.
    static Send command(const char *sql);
    void deallocate(const QByteArray &statementName);
    bool writesRefused() const { return m_writesRefused; }

    // For PgStatement's cursors. A cursor opens in a transaction: the user's, or else a
    // reader transaction begun here; declare sends its DECLARE, and the first rows rows come
    // in the same exchange. fetch reads up to rows more rows (all when 0) as a statement of
    // its own.
    PgResult openCursor(PgStatement &statement,
                        const QByteArray &cursor,
                        const Send &declare,
                        int rows);
    PgResult fetch(const QByteArray &cursor, int rows);
    // The cursor is gone (read to its end, reset, failed); closeOnServer when it still
    // needs closing there.
    void closeCursor(PgStatement &statement, const QByteArray &cursor, bool closeOnServer);
    QByteArray newCursorName() { return "tavro_cursor_" + QByteArray::number(++m_cursorNames); }
    // A statement that writes outside the user's transaction runs on its own: the reader
    // transaction ends first.
    void leaveReaderTransaction();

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
    // Waits for the result of what was sent, asking the progress watcher meanwhile; the
    // first error, else the last result.
    PgResult await();
    bool serverInTransaction() const;
    // Every open cursor reads what it has left (a transaction's end closes them).
    void drainCursors();
    // Throws the refusal when engineSql calls a routine that changes the session.
    void refuseChangingRoutines(const QString &engineSql) const;

    PgConnHandle m_conn;
    PgDialect m_dialect;
    quint64 m_statements = 0;
    bool m_writesRefused = false;
    struct ChangingRoutine
    {
        QRegularExpression call; // its server name followed by "(", quoted or not
        QString name;            // as the module calls it
    };
    std::vector<ChangingRoutine> m_changingRoutines;
    bool m_watched = false; // a progress watcher is set
    // The user asked to stop what runs: a statement the server then cancels says so. Several
    // requests sent together may see the cancel in a later one than the wait that sent it.
    bool m_cancelRequested = false;
    bool m_readerTransaction = false;
    std::vector<PgStatement *> m_cursors; // statements with a cursor open, oldest first
    quint64 m_cursorNames = 0;
    // The savepoint that began the transaction: releasing it commits, as on the embedded
    // engine, where a savepoint outside a transaction is one.
    QString m_outerSavepoint;
};

} // namespace tavro::db

#include "platform/db/postgresql/PgConnection.h"

#include "platform/core/Errors.h"
#include "platform/db/BusyTimeout.h"
#include "platform/db/ProgressWatch.h"
#include "platform/db/postgresql/PgCopyText.h"
#include "platform/db/postgresql/PgOracleFunctions.h"
#include "platform/db/postgresql/PgStatement.h"

#include <QElapsedTimer>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <poll.h>

namespace tavro::db {

bool PgConnection::isUri(const QString &text)
{
    return text.startsWith(u"postgresql://") || text.startsWith(u"postgres://");
}

namespace {

// How often a statement that runs is asked about while a progress watcher is set: well
// within the silence after which a cancel window takes the next call for a new statement.
constexpr int kWatchIntervalMs = 20;
// The work a millisecond of the server's running counts as, in asks of the embedded
// engine (a thousand steps of its machine each), about what it does in that time: a step
// budget means about as long a run on either engine.
constexpr long kWorkPerMs = 10;

} // namespace

PgConnection::PgConnection(PgConnHandle connection)
    : m_conn(std::move(connection))
{
    setProgressSwitch(*this, [this](bool watching) { m_watched = watching; });
}

PgConnection::~PgConnection()
{
    // Kept statements are deallocated while the connection is still open.
    dropReusableStatements();
}

std::unique_ptr<PgConnection> PgConnection::open(const QString &uri, const QByteArray &password)
{
    const QByteArray timeout = QByteArray::number(kConnectSeconds);
    const QByteArray dbname = uri.toUtf8();
    // Later keywords win over the URI's: the URI may set its own connect_timeout. A
    // password given comes last, so it wins over the URI's.
    const char *keywords[] = {"connect_timeout", "application_name", "dbname", "password", nullptr};
    const char *values[] = {timeout.constData(),
                            "tavro",
                            dbname.constData(),
                            password.isEmpty() ? nullptr : password.constData(),
                            nullptr};
    PgConnHandle conn(PQconnectdbParams(keywords, values, 1));
    if (!conn)
        throw DatabaseError(QStringLiteral("Sem memória para conectar ao servidor."));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw EngineError(QStringLiteral("Não foi possível conectar ao servidor: %1")
                              .arg(QString::fromUtf8(PQerrorMessage(conn.get())).trimmed()),
                          DatabaseFailure::Other);
    std::unique_ptr<PgConnection> connection(new PgConnection(std::move(conn)));
    connection->exec("SET client_encoding = 'UTF8'");
    connection->exec("SET DateStyle = 'ISO, YMD'");
    connection->exec("SET client_min_messages = warning");
    connection->exec(plannerSettings());
    connection->exec(
        QStringLiteral("SET lock_timeout = %1").arg(busyTimeoutMilliseconds()).toUtf8().constData());
    connection->installOracleFunctions();
    return connection;
}

const char *PgConnection::plannerSettings()
{
    return "SET jit = off; SET join_collapse_limit = 1";
}

void PgConnection::installOracleFunctions()
{
    const QByteArray version = pgOracleFunctionsVersion().toUtf8();
    const char *check = "SELECT 1 FROM pg_namespace"
                        " WHERE nspname = 'tavro_ora'"
                        " AND obj_description(oid, 'pg_namespace') = $1";
    const char *values[] = {version.constData()};
    auto installed = [&] {
        const PgResult result = run([&](PGconn *conn) {
            return PQsendQueryParams(conn, check, 1, nullptr, values, nullptr, nullptr, 0);
        });
        return PQntuples(result.get()) > 0;
    };
    if (installed())
        return;
    // Sessions starting together install once: the second waits for the first.
    exec("BEGIN");
    try {
        exec("SELECT pg_advisory_xact_lock(7283460001)");
        if (!installed()) {
            executeScript(pgOracleFunctionsScript());
            exec(QStringLiteral("COMMENT ON SCHEMA TAVRO_ORA IS '%1'")
                     .arg(QString::fromUtf8(version))
                     .toUtf8()
                     .constData());
        }
        exec("COMMIT");
    } catch (...) {
        PgResult(PQexec(m_conn.get(), "ROLLBACK"));
        throw;
    }
}

void PgConnection::exec(const char *sql)
{
    run([sql](PGconn *conn) { return PQsendQuery(conn, sql); });
}

void PgConnection::executeScript(const QString &engineSql)
{
    leaveReaderTransaction();
    const QByteArray text = engineSql.toUtf8();
    run([&text](PGconn *conn) { return PQsendQuery(conn, text.constData()); });
}

namespace {

// One value as COPY's text format writes it.
void appendCopyValue(QByteArray &line, const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        line += "\\N";
        return;
    }
    QByteArray text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        line += QByteArray::number(value.toDouble(), 'g', 17);
        return;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        line += value.toByteArray();
        return;
    case QMetaType::QByteArray:
        text = "\\x" + value.toByteArray().toHex();
        break;
    default:
        text = value.toString().toUtf8();
        if (text.isEmpty()) { // Oracle stores an empty text as NULL
            line += "\\N";
            return;
        }
    }
    appendCopyText(line, text.constData(), text.size());
}

} // namespace

qint64 PgConnection::copyRows(const QString &table,
                              const QStringList &columns,
                              const RowSource &next)
{
    finishPendingReaders();
    settle();
    PGconn *conn = m_conn.get();
    const QByteArray start = QStringLiteral("COPY %1 (%2) FROM STDIN")
                                 .arg(table, columns.join(QStringLiteral(", ")))
                                 .toUtf8();
    PgResult started(PQexec(conn, start.constData()));
    if (PQresultStatus(started.get()) != PGRES_COPY_IN)
        throw pgError(started.get(), conn);
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray chunk;
    chunk.reserve(kChunk + 4096);
    QVariantList row;
    QByteArray failure;
    const auto send = [&] {
        if (failure.isEmpty() && PQputCopyData(conn, chunk.constData(), int(chunk.size())) != 1)
            failure = PQerrorMessage(conn);
        chunk.clear();
    };
    try {
        while (next(row)) {
            for (qsizetype i = 0; i < row.size(); ++i) {
                if (i > 0)
                    chunk += '\t';
                appendCopyValue(chunk, row.at(i));
            }
            chunk += '\n';
            row.clear();
            if (chunk.size() >= kChunk)
                send();
        }
        send();
    } catch (...) {
        // The server drops what it took, and the connection is ready for the next statement.
        PQputCopyEnd(conn, "interrompido");
        while (PgResult result{PQgetResult(conn)}) {
        }
        throw;
    }
    PQputCopyEnd(conn, failure.isEmpty() ? nullptr : failure.constData());
    qint64 rows = 0;
    std::optional<EngineError> error;
    while (PgResult result{PQgetResult(conn)}) {
        if (!pgSucceeded(result.get()) && !error)
            error = pgError(result.get(), conn);
        else
            rows = std::atoll(PQcmdTuples(result.get()));
    }
    if (error)
        throw *error;
    return rows;
}

PgResult PgConnection::await()
{
    PGconn *conn = m_conn.get();
    bool &cancelled = m_cancelRequested;
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    while (m_watched && PQisBusy(conn)) {
        pollfd socket{PQsocket(conn), POLLIN, 0};
        if (::poll(&socket, 1, kWatchIntervalMs) > 0 && !PQconsumeInput(conn))
            break; // the connection went: PQgetResult says so
        if (!cancelled && PQisBusy(conn)
            && askProgressWatcher(*this, std::max<long>(1, sinceAsked.restart() * kWorkPerMs))) {
            // The server stops the statement, which then fails as cancelled.
            if (PGcancel *cancel = PQgetCancel(conn)) {
                char reason[256];
                PQcancel(cancel, reason, sizeof reason);
                PQfreeCancel(cancel);
            }
            cancelled = true;
        }
    }
    // Of several statements sent at once: the first failure, else the last rows read.
    PgResult kept;
    while (PgResult result{PQgetResult(conn)}) {
        if (kept
            && (!pgSucceeded(kept.get())
                || (PQresultStatus(kept.get()) == PGRES_TUPLES_OK && pgSucceeded(result.get())
                    && PQresultStatus(result.get()) != PGRES_TUPLES_OK)))
            continue;
        kept = std::move(result);
    }
    if (cancelled && !pgSucceeded(kept.get())
        && pgFailure(QString::fromLatin1(PQresultErrorField(kept.get(), PG_DIAG_SQLSTATE)))
               == DatabaseFailure::Interrupted)
        throw EngineError(QStringLiteral("A operação foi cancelada a pedido do usuário: o banco "
                                         "de dados parou a instrução e nada dela foi gravado."),
                          DatabaseFailure::Interrupted);
    return kept;
}

void PgConnection::settle() const
{
    if (!m_unanswered)
        return;
    m_unanswered = false;
    PgResult failed;
    while (PgResult result{PQgetResult(m_conn.get())}) {
        if (!failed && !pgSucceeded(result.get()))
            failed = std::move(result);
    }
    if (failed)
        throw pgError(failed.get(), m_conn.get());
}

bool PgConnection::serverInTransaction() const
{
    settle();
    const PGTransactionStatusType status = PQtransactionStatus(m_conn.get());
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

PgResult PgConnection::run(const Send &send, Run kind)
{
    settle();
    PGconn *conn = m_conn.get();
    m_cancelRequested = false;
    const auto call = [&] {
        if (!send(conn))
            throw pgError(nullptr, conn);
        return await();
    };
    if (kind == Run::Plain) {
        PgResult result = call();
        if (!pgSucceeded(result.get()))
            throw pgError(result.get(), conn);
        return result;
    }
    // Inside a transaction the statement runs under a savepoint of its own: a failure takes
    // back only the statement, and the transaction goes on.
    // While writes are refused the statement runs in a read-only (sub)transaction that is
    // then undone; the rows it gave are already here.
    const bool inTransaction = serverInTransaction();
    const char *open = inTransaction ? "SAVEPOINT tavro_statement" : "BEGIN READ ONLY";
    if (inTransaction || m_writesRefused)
        exec(open);
    if (inTransaction && m_writesRefused)
        exec("SET TRANSACTION READ ONLY");
    PgResult result;
    std::optional<EngineError> error;
    try {
        result = call();
        if (!pgSucceeded(result.get()))
            error = pgError(result.get(), conn);
    } catch (const EngineError &cancelled) {
        error = cancelled;
    }
    const bool failed = error.has_value();
    if (inTransaction) {
        if (failed || m_writesRefused)
            PgResult(PQexec(conn, "ROLLBACK TO SAVEPOINT tavro_statement"));
        PgResult(PQexec(conn, "RELEASE SAVEPOINT tavro_statement"));
    } else if (m_writesRefused) {
        PgResult(PQexec(conn, "ROLLBACK"));
    }
    if (error)
        throw *error;
    return result;
}

void PgConnection::deallocate(const QByteArray &statementName)
{
    if (PQstatus(m_conn.get()) != CONNECTION_OK)
        return;
    try {
        settle();
    } catch (const Error &) {
        // A statement let go of has no one to tell: the session goes on.
    }
    // Not undone by a rollback, and allowed in a failed transaction's place: the name is
    // freed whatever the transaction does next.
    const QByteArray sql = "DEALLOCATE " + statementName;
    PgResult(PQexec(m_conn.get(), sql.constData()));
}

void PgConnection::addRoutine(const QString &qualifiedName, RoutineEffect effect)
{
    m_dialect.addRoutine(qualifiedName);
    if (effect == RoutineEffect::PureRead)
        return;
    // By the function's own name, with or without its schema (the search path holds the
    // suite's), quoted or not: a user's text may name it either way.
    const QString function = PgDialect::routineEngineName(qualifiedName).section(u'.', -1);
    m_changingRoutines.push_back({QRegularExpression(QStringLiteral("(?<![\\w$])\"?%1\"?\\s*\\(")
                                                         .arg(QRegularExpression::escape(function)),
                                                     QRegularExpression::CaseInsensitiveOption),
                                  qualifiedName.trimmed().toUpper()});
}

void PgConnection::refuseChangingRoutines(const QString &engineSql) const
{
    for (const ChangingRoutine &routine : m_changingRoutines) {
        if (routine.call.match(engineSql).hasMatch())
            throw DatabaseError(routineRefusedWhileReading(routine.name));
    }
}

std::unique_ptr<Statement> PgConnection::drv_prepare(const QString &engineSql)
{
    if (m_writesRefused)
        refuseChangingRoutines(engineSql);
    const QByteArray name = "tavro_" + QByteArray::number(++m_statements);
    return std::make_unique<PgStatement>(*this, name, engineSql);
}

PgConnection::Send PgConnection::command(const char *sql)
{
    return [sql](PGconn *conn) {
        return PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
    };
}

std::vector<PgResult> PgConnection::runTogether(const std::vector<Send> &sends)
{
    settle();
    PGconn *conn = m_conn.get();
    m_cancelRequested = false;
    // Inside a transaction under a savepoint of their own, as run() does; outside one,
    // requests that begin a transaction of their own see it rolled back on failure.
    const bool inTransaction = serverInTransaction();
    std::vector<Send> all;
    if (inTransaction)
        all.push_back(command("SAVEPOINT tavro_statement"));
    all.insert(all.end(), sends.begin(), sends.end());
    if (inTransaction)
        all.push_back(command("RELEASE SAVEPOINT tavro_statement"));

    if (!PQenterPipelineMode(conn))
        throw pgError(nullptr, conn);
    std::vector<PgResult> results;
    std::optional<EngineError> error;
    bool sent = true;
    for (const Send &send : all)
        sent = sent && send(conn);
    if (!sent || !PQpipelineSync(conn)) {
        error = pgError(nullptr, conn);
    } else {
        for (size_t i = 0; i < all.size(); ++i) {
            try {
                results.push_back(await());
            } catch (const EngineError &cancelled) {
                results.emplace_back();
                error = cancelled;
            }
            if (!error && !pgSucceeded(results.back().get()))
                error = pgError(results.back().get(), conn);
        }
        PgResult(PQgetResult(conn)); // the sync point
    }
    if (!PQexitPipelineMode(conn)) {
        while (PgResult rest{PQgetResult(conn)}) {
        }
        PQexitPipelineMode(conn);
    }
    if (error) {
        if (inTransaction) {
            PgResult(PQexec(conn, "ROLLBACK TO SAVEPOINT tavro_statement"));
            PgResult(PQexec(conn, "RELEASE SAVEPOINT tavro_statement"));
        } else if (serverInTransaction()) {
            PgResult(PQexec(conn, "ROLLBACK"));
        }
        throw *error;
    }
    if (inTransaction) {
        results.erase(results.begin());
        results.pop_back();
    }
    return results;
}

PgResult PgConnection::openCursor(PgStatement &statement,
                                  const QByteArray &cursor,
                                  const Send &declare,
                                  int rows)
{
    const bool reader = !serverInTransaction();
    const QByteArray fetchSql = "FETCH FORWARD " + QByteArray::number(rows) + " FROM " + cursor;
    std::vector<Send> sends;
    if (reader)
        sends.push_back(command("BEGIN"));
    sends.push_back(declare);
    sends.push_back(command(fetchSql.constData()));
    std::vector<PgResult> results = runTogether(sends);
    m_readerTransaction = m_readerTransaction || reader;
    m_cursors.push_back(&statement);
    return std::move(results.back());
}

PgResult PgConnection::fetch(const QByteArray &cursor, int rows)
{
    // In one exchange; a failure takes back only the fetch (the cursor is done then).
    const QByteArray sql = "SAVEPOINT tavro_fetch; FETCH "
                           + (rows > 0 ? "FORWARD " + QByteArray::number(rows) : "ALL") + " FROM "
                           + cursor + "; RELEASE SAVEPOINT tavro_fetch";
    try {
        return run([&sql](PGconn *conn) { return PQsendQuery(conn, sql.constData()); });
    } catch (const DatabaseError &) {
        PgResult(PQexec(m_conn.get(), "ROLLBACK TO SAVEPOINT tavro_fetch"));
        PgResult(PQexec(m_conn.get(), "RELEASE SAVEPOINT tavro_fetch"));
        throw;
    }
}

void PgConnection::closeCursor(PgStatement &statement, const QByteArray &cursor, bool closeOnServer)
{
    std::erase(m_cursors, &statement);
    if (m_readerTransaction && m_cursors.empty()) {
        // The reader transaction's end closes the cursor too. Nothing waits for it: the
        // server ends it at once, and its answer is read before the next request.
        m_readerTransaction = false;
        if (!PQsendQuery(m_conn.get(), "COMMIT"))
            throw pgError(nullptr, m_conn.get());
        m_unanswered = true;
    } else if (closeOnServer && serverInTransaction()) {
        exec(("CLOSE " + cursor).constData());
    }
}

void PgConnection::drainCursors()
{
    // Each closes its cursor as it ends, so the list shrinks as it goes.
    while (!m_cursors.empty())
        m_cursors.front()->drainCursor();
}

void PgConnection::leaveReaderTransaction()
{
    if (m_readerTransaction)
        drainCursors();
}

void PgConnection::drv_begin()
{
    leaveReaderTransaction();
    exec("BEGIN");
}

void PgConnection::drv_commit()
{
    drainCursors();
    m_outerSavepoint.clear();
    exec("COMMIT");
}

void PgConnection::drv_rollback()
{
    drainCursors();
    m_outerSavepoint.clear();
    exec("ROLLBACK");
}

bool PgConnection::drv_inTransaction() const
{
    return serverInTransaction() && !m_readerTransaction;
}

namespace {

QByteArray quotedName(const QString &name)
{
    return '"' + name.toUtf8() + '"'; // Connection refuses names holding a quote
}

} // namespace

void PgConnection::drv_savepoint(const QString &name)
{
    if (!drv_inTransaction()) {
        drv_begin();
        m_outerSavepoint = name;
    }
    exec(("SAVEPOINT " + quotedName(name)).constData());
}

void PgConnection::drv_releaseSavepoint(const QString &name)
{
    exec(("RELEASE SAVEPOINT " + quotedName(name)).constData());
    if (name == m_outerSavepoint)
        drv_commit();
}

void PgConnection::drv_rollbackToSavepoint(const QString &name)
{
    drainCursors(); // those opened since the savepoint would go with it
    exec(("ROLLBACK TO SAVEPOINT " + quotedName(name)).constData());
}

void PgConnection::drv_setWritesRefused(bool refused)
{
    m_writesRefused = refused;
}

} // namespace tavro::db

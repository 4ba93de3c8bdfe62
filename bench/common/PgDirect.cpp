/*
 * Gives the PostgreSQL benchmarks a scratch database and a bare libpq connection to time against.
 * ServerDatabase creates a database named after the process, on the server named in the
 * environment, and drops it when destroyed. PlainConnection connects straight through libpq with
 * our planner settings and reads either the first rows through a cursor or every row of a prepared
 * statement, counting rows and value bytes through readValues. A libpq failure prints the server's
 * message and ends the program.
 */
#include "bench/common/PgDirect.h"

#include "platform/db/postgresql/PgConnection.h"

#include <QCoreApplication>
#include <QUrl>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>

namespace tavro::bench {

namespace {

volatile double g_sink = 0; // keeps the reads

[[noreturn]] void failed(pg_conn *conn, const char *what)
{
    std::fprintf(stderr, "%s: %s\n", what, PQerrorMessage(conn));
    std::exit(1);
}

// Adds to the row count rather than setting it, so several results of one run add up. The first
// character of each non-null value is read into g_sink, and its text length is counted.
void readValues(const PGresult *result, DirectRun &run)
{
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (PQgetisnull(result, row, column))
                continue;
            g_sink = g_sink + double(*PQgetvalue(result, row, column));
            run.valueBytes += PQgetlength(result, row, column);
        }
    }
    run.rows += rows;
}

} // namespace

QString ServerDatabase::serverUri()
{
    // TAVRO_BENCH_PG_URI wins when set; otherwise the tests' URI is used.
    const QString bench = qEnvironmentVariable("TAVRO_BENCH_PG_URI");
    return bench.isEmpty() ? qEnvironmentVariable("TAVRO_TEST_PG_URI") : bench;
}

// The process id keeps concurrent runs apart. A database of the same name left by an earlier
// process with that id is dropped first.
ServerDatabase::ServerDatabase()
    : m_name(QStringLiteral("tavro_bench_%1").arg(QCoreApplication::applicationPid()))
{
    const auto server = db::PgConnection::open(serverUri());
    server->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_name));
    server->executeScript(QStringLiteral("CREATE DATABASE %1").arg(m_name));
    QUrl url(serverUri());
    url.setPath(u'/' + m_name);
    m_uri = url.toString();
}

ServerDatabase::~ServerDatabase()
{
    // WITH (FORCE) ends sessions still connected, so the drop can go through. The exception is
    // caught because one escaping a destructor would end the program.
    try {
        db::PgConnection::open(serverUri())
            ->executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (const std::exception &) {
        std::fprintf(stderr, "the database %s was left on the server\n", qPrintable(m_name));
    }
}

std::unique_ptr<db::PgConnection> ServerDatabase::open() const
{
    return db::PgConnection::open(m_uri);
}

PlainConnection::PlainConnection(const QString &uri)
    : m_conn(PQconnectdb(uri.toUtf8().constData()))
{
    if (PQstatus(m_conn) != CONNECTION_OK)
        failed(m_conn, "connect");
    // A program on the server tuned as ours is; without this the ratio would time the
    // settings rather than the data layer.
    PGresult *settings = PQexec(m_conn, db::PgConnection::plannerSettings());
    if (PQresultStatus(settings) != PGRES_COMMAND_OK)
        failed(m_conn, "settings");
    PQclear(settings);
}

PlainConnection::~PlainConnection()
{
    PQfinish(m_conn);
}

DirectRun PlainConnection::firstRows(const QByteArray &sql, int maxRows)
{
    // With maxRows 50 the script ends in "FETCH 50 FROM plain_cursor", so the server produces only
    // those rows. All four statements go in one send.
    const QByteArray script = "BEGIN; DECLARE plain_cursor NO SCROLL CURSOR FOR " + sql + "; FETCH "
                              + QByteArray::number(maxRows) + " FROM plain_cursor; COMMIT";
    if (!PQsendQuery(m_conn, script.constData()))
        failed(m_conn, "send");
    DirectRun run;
    // BEGIN, DECLARE and COMMIT each give a command result, and FETCH gives the rows. Results are
    // read until none is left, which the connection needs before the next query.
    while (PGresult *result = PQgetResult(m_conn)) {
        if (PQresultStatus(result) == PGRES_TUPLES_OK)
            readValues(result, run);
        else if (PQresultStatus(result) != PGRES_COMMAND_OK)
            failed(m_conn, "first rows");
        PQclear(result);
    }
    return run;
}

void PlainConnection::prepare(const QByteArray &name, const QByteArray &sql)
{
    PGresult *result = PQprepare(m_conn, name.constData(), sql.constData(), 0, nullptr);
    if (PQresultStatus(result) != PGRES_COMMAND_OK)
        failed(m_conn, "prepare");
    PQclear(result);
}

DirectRun PlainConnection::allRows(const QByteArray &name)
{
    DirectRun run;
    PGresult *result = PQexecPrepared(m_conn, name.constData(), 0, nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK)
        failed(m_conn, "all rows");
    readValues(result, run);
    PQclear(result);
    return run;
}

} // namespace tavro::bench

namespace tavro::bench {

void PlainConnection::copyIn(const QString &copySql, const QByteArray &data)
{
    PGresult *start = PQexec(m_conn, copySql.toUtf8().constData());
    if (PQresultStatus(start) != PGRES_COPY_IN)
        failed(m_conn, "copy");
    PQclear(start);
    // All data goes in one call, followed by the end of the copy. Results are then drained, and
    // the copy statement's text labels any failure.
    if (PQputCopyData(m_conn, data.constData(), int(data.size())) != 1
        || PQputCopyEnd(m_conn, nullptr) != 1)
        failed(m_conn, "copy data");
    while (PGresult *result = PQgetResult(m_conn)) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            failed(m_conn, qPrintable(copySql));
        PQclear(result);
    }
}

} // namespace tavro::bench

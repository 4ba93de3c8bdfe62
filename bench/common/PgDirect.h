#pragma once

#include "bench/common/BenchSupport.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct pg_conn;

namespace tavro::db {
class PgConnection;
}

namespace tavro::bench {

// A database of its own on the PostgreSQL server the benchmarks use (TAVRO_BENCH_PG_URI,
// else TAVRO_TEST_PG_URI), dropped at the end.
class ServerDatabase
{
public:
    // Empty when no server is named.
    static QString serverUri();

    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase &) = delete;
    ServerDatabase &operator=(const ServerDatabase &) = delete;

    const QString &uri() const { return m_uri; }
    // A session of ours on it.
    std::unique_ptr<db::PgConnection> open() const;

private:
    QString m_name;
    QString m_uri;
};

// A plain libpq connection, as a program using the server straight would have.
class PlainConnection
{
public:
    explicit PlainConnection(const QString &uri);
    ~PlainConnection();
    PlainConnection(const PlainConnection &) = delete;
    PlainConnection &operator=(const PlainConnection &) = delete;

    // The first maxRows rows of sql through a cursor, in one exchange (begin, declare,
    // fetch, commit), every value read.
    DirectRun firstRows(const QByteArray &sql, int maxRows);
    // The same, the cursor left open as a screen that may scroll on keeps it; the one left
    // open before is committed in the same text (a search after a search). closeKept()
    // commits the last one.
    DirectRun firstRowsKept(const QByteArray &sql, int maxRows);
    void closeKept();
    // The whole result of the statement prepared as name (prepare() first), every value read.
    DirectRun allRows(const QByteArray &name);
    void prepare(const QByteArray &name, const QByteArray &sql);
    // Runs a COPY ... FROM STDIN with data in COPY's text format.
    void copyIn(const QString &copySql, const QByteArray &data);

private:
    // Runs script (several commands in one text), every value of its rows read.
    DirectRun readScript(const QByteArray &script);

    pg_conn *m_conn = nullptr;
    bool m_kept = false; // a cursor of firstRowsKept is open
};

} // namespace tavro::bench

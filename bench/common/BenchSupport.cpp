#include "bench/common/BenchSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/OracleDialect.h"

#include <QElapsedTimer>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tavro::bench {

namespace {

// Where values read "for real" go, so that the compiler keeps the reads.
volatile double g_sink = 0;

} // namespace

DirectRun stepDirectly(sqlite3 *db, const QByteArray &sql, qint64 maxRows)
{
    DirectRun run;
    QElapsedTimer timer;
    timer.start();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    const int columns = sqlite3_column_count(stmt);
    while ((maxRows < 0 || run.rows < maxRows) && sqlite3_step(stmt) == SQLITE_ROW) {
        ++run.rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                g_sink = g_sink + double(sqlite3_column_int64(stmt, c));
                run.valueBytes += sizeof(sqlite3_int64);
                break;
            case SQLITE_FLOAT:
                g_sink = g_sink + sqlite3_column_double(stmt, c);
                run.valueBytes += sizeof(double);
                break;
            case SQLITE_NULL:
                break;
            case SQLITE_BLOB:
                g_sink = g_sink + double(sqlite3_column_blob(stmt, c) != nullptr);
                run.valueBytes += sqlite3_column_bytes(stmt, c);
                break;
            default:
                g_sink = g_sink + double(sqlite3_column_text(stmt, c) != nullptr);
                run.valueBytes += sqlite3_column_bytes(stmt, c);
            }
        }
    }
    sqlite3_finalize(stmt);
    run.milliseconds = timer.nsecsElapsed() / 1e6;
    return run;
}

QByteArray engineSql(const db::Connection &connection, const QStringList &oracleLines)
{
    QString text;
    for (const QString &line : oracleLines)
        text += line + u'\n';
    return connection.dialect().translate(text).statements.front().sql.toUtf8();
}

double bestOf(int rounds, const std::function<void()> &fn)
{
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        fn();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

PairedTimes bestOfPaired(int rounds, const std::function<void(int round)> &direct,
                         const std::function<void(int round)> &ours,
                         const std::function<void()> &tidy)
{
    PairedTimes best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        direct(round);
        best.direct = std::min(best.direct, timer.nsecsElapsed() / 1e6);
        timer.restart();
        ours(round);
        best.ours = std::min(best.ours, timer.nsecsElapsed() / 1e6);
        if (tidy)
            tidy();
    }
    return best;
}

namespace {

qint64 statusKiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

qint64 residentBytes()
{
    return statusKiB("VmRSS:") * 1024;
}

qint64 peakResidentBytes()
{
    return statusKiB("VmHWM:") * 1024;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

MemoryPeak::MemoryPeak() : m_start(residentBytes())
{
    resetPeak();
}

qint64 MemoryPeak::growth() const
{
    return peakResidentBytes() - m_start;
}

bool reportRatio(const char *label, double ours, double direct, double limit)
{
    const double ratio = ours / direct;
    const bool within = ratio <= limit;
    std::printf("%-44s %9.2f ms against %9.2f ms = %5.2fx (limit %.2fx)%s\n", label, ours,
                direct, ratio, limit, within ? "" : "  OVER");
    return within;
}

} // namespace tavro::bench

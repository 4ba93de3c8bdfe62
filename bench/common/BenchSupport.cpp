/*
 * Measures the direct sqlite3 side of the benchmarks and holds the timing and memory plumbing they
 * share. Statements stepped straight through sqlite3 go through stepRows, which reads every value
 * and counts its bytes. stepDirectly times prepare, step and finalize, while PreparedStatement
 * times only the stepping and resets the statement for the next run. pairedRounds alternates the
 * direct side and ours, and reportRatio turns the two timings into a ratio against a goal. Memory
 * is measured by running this program again with arguments: the child reads rows under a
 * MemoryPeak and prints its figures on one line, which the parent splits back into numbers.
 */
#include "bench/common/BenchSupport.h"

#include "platform/db/Connection.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/Query.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tavro::bench {

namespace {

// Where values read "for real" go, so that the compiler keeps the reads.
volatile double g_sink = 0;

// Ends the program on a failed prepare, so callers may step the returned statement without
// checking it.
sqlite3_stmt *prepareOrExit(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return stmt;
}

// A negative maxRows reads to the end. The count is checked before stepping, so with maxRows 50
// exactly 50 rows are stepped and none further. Each value is fetched by its own type and added to
// g_sink, so the read is not dropped.
DirectRun stepRows(sqlite3_stmt *stmt, qint64 maxRows)
{
    DirectRun run;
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
            // Any other type is read as text. Its byte count is taken after the fetch, so it is
            // the length of the text just read, without a terminator.
            default:
                g_sink = g_sink + double(sqlite3_column_text(stmt, c) != nullptr);
                run.valueBytes += sqlite3_column_bytes(stmt, c);
            }
        }
    }
    return run;
}

Timing timingOf(const std::vector<double> &values)
{
    return {*std::min_element(values.begin(), values.end()), median(values)};
}

} // namespace

// Takes its argument by value, so sorting leaves the caller's times in their order. For {4, 1, 3,
// 2}: sorted 1, 2, 3, 4, half is 2 and the count is even, so the result is (2 + 3) / 2 = 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

DataBase::DataBase(std::shared_ptr<db::Connection> connection)
{
    session.connection = std::move(connection);
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setHandle(&session);
}

DirectRun stepDirectly(sqlite3 *db, const QByteArray &sql, qint64 maxRows)
{
    QElapsedTimer timer;
    timer.start();
    // The timer starts before prepare, so this time covers preparing, stepping and finalizing, as
    // for a statement the engine has not seen.
    sqlite3_stmt *stmt = prepareOrExit(db, sql);
    DirectRun run = stepRows(stmt, maxRows);
    sqlite3_finalize(stmt);
    run.milliseconds = timer.nsecsElapsed() / 1e6;
    return run;
}

PreparedStatement::PreparedStatement(sqlite3 *db, const QByteArray &sql)
    : m_stmt(prepareOrExit(db, sql))
{}

PreparedStatement::~PreparedStatement()
{
    sqlite3_finalize(m_stmt);
}

DirectRun PreparedStatement::step(qint64 maxRows)
{
    QElapsedTimer timer;
    timer.start();
    // Preparation happened in the constructor and is not timed. The reset is timed with each run
    // and puts the statement back at its first row for the next one.
    DirectRun run = stepRows(m_stmt, maxRows);
    sqlite3_reset(m_stmt);
    run.milliseconds = timer.nsecsElapsed() / 1e6;
    return run;
}

QByteArray engineSql(const db::Connection &connection, const QStringList &oracleLines)
{
    QString text;
    for (const QString &line : oracleLines)
        text += line + u'\n';
    // Lines are joined with newlines, and only the first translated statement is kept.
    return connection.dialect().translate(text).statements.front().sql.toUtf8();
}

double bestOf(int rounds, const std::function<void()> &fn)
{
    // Starting from the largest double lets the first round always set best; with zero rounds that
    // value is returned.
    double best = std::numeric_limits<double>::max();
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        fn();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

PairedTimes pairedRounds(int rounds,
                         const std::function<void(int round)> &direct,
                         const std::function<void(int round)> &ours,
                         const std::function<void()> &tidy)
{
    std::vector<double> directTimes;
    std::vector<double> ourTimes;
    const auto timed = [](const std::function<void(int)> &fn, int round) {
        QElapsedTimer timer;
        timer.start();
        fn(round);
        return timer.nsecsElapsed() / 1e6;
    };
    for (int round = 0; round < rounds; ++round) {
        // Even rounds time direct before ours, odd rounds after ours and tidy: with 11 rounds
        // direct leads six times and follows five. Each side gets one time per round.
        if (round % 2 == 0)
            directTimes.push_back(timed(direct, round));
        ourTimes.push_back(timed(ours, round));
        if (tidy)
            tidy();
        if (round % 2 == 1)
            directTimes.push_back(timed(direct, round));
    }
    return {timingOf(directTimes), timingOf(ourTimes)};
}

namespace {

// Gives the number after key in /proc/self/status, in KiB: for "VmRSS:   12345 kB" the rest is
// trimmed to "12345 kB" and its first word gives 12345. Returns -1 when the file cannot be opened
// or no line starts with key.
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
    // On Linux, writing 5 to clear_refs resets the peak resident size to the present one; if the
    // file cannot be opened, the peak stays as it was.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The start is read before the peak is reset, so growth is the highest resident size since
// construction minus the size at construction.
MemoryPeak::MemoryPeak()
    : m_start(residentBytes())
{
    resetPeak();
}

qint64 MemoryPeak::growth() const
{
    return peakResidentBytes() - m_start;
}

int printRowMemory(std::unique_ptr<db::SqliteConnection> connection, const QStringList &oracleLines)
{
    // The handle and the engine text are taken while this function still holds the connection,
    // before it moves into the DataBase.
    sqlite3 *raw = connection->handle();
    const QByteArray sql = engineSql(*connection, oracleLines);
    DataBase base(std::move(connection));
    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(oracleLines);
    // Only the open and the full read fall inside the peak's scope. The direct read afterwards
    // gives the value bytes without counting toward peak.
    qint64 peak = 0;
    {
        const MemoryPeak memory;
        query.open();
        query.fetchAll();
        peak = memory.growth();
    }
    const DirectRun values = stepDirectly(raw, sql);
    // Four figures, in the order rowMemoryInOwnProcess reads them: peak growth, value bytes, the
    // query's row bytes, row count.
    std::printf("%lld %lld %lld %d\n",
                static_cast<long long>(peak),
                static_cast<long long>(values.valueBytes),
                static_cast<long long>(query.rowBytes()),
                query.recordCount());
    return 0;
}

RowMemory rowMemoryInOwnProcess(const QString &folder)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), folder});
    // Waits with no time limit. If the child printed anything but four words, rows stays at -1.
    child.waitForFinished(-1);
    const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
    RowMemory memory;
    if (figures.size() != 4) {
        std::fprintf(stderr, "memory process: %s\n", child.readAllStandardError().constData());
        return memory;
    }
    memory.peak = figures[0].toLongLong();
    memory.valueBytes = figures[1].toLongLong();
    memory.heldBytes = figures[2].toLongLong();
    memory.rows = figures[3].toInt();
    return memory;
}

bool reportRatio(const char *label, const PairedTimes &times, double limit)
{
    // The goal applies to the ratio of medians, ours over direct: 12 ms over 10 ms is 1.20, which
    // meets a goal of 1.20. A limit of zero or below is always met and prints no goal.
    const double ratio = times.ours.median / times.direct.median;
    const bool within = limit <= 0 || ratio <= limit;
    std::printf("%-46s min %9.2f / %9.2f ms = %5.2fx, median %9.2f / %9.2f ms = %5.2fx",
                label,
                times.ours.minimum,
                times.direct.minimum,
                times.ours.minimum / times.direct.minimum,
                times.ours.median,
                times.direct.median,
                ratio);
    if (limit > 0)
        std::printf(" (goal %.2fx)%s", limit, within ? "" : "  OVER");
    std::printf("\n");
    return within;
}

// The same rerun as rowMemoryInOwnProcess, for any figures: the line is split on spaces and
// returned only when it has exactly fields words.
QList<QByteArray> measureInOwnProcess(const QStringList &arguments, int fields)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    if (words.size() == fields)
        return words;
    std::fprintf(stderr, "memory process: %s\n", child.readAllStandardError().constData());
    return {};
}

} // namespace tavro::bench

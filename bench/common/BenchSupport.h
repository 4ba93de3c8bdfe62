#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

struct sqlite3;

namespace tavro::db {
class Connection;
} // namespace tavro::db

namespace tavro::bench {

// What stepping a statement straight through sqlite3 cost and gave.
struct DirectRun
{
    double milliseconds = 0;
    qint64 rows = 0;
    // Bytes of the values read: 8 for a number, the bytes of a text or a blob, 0 for NULL.
    qint64 valueBytes = 0;
};

// Prepares sql, steps it for up to maxRows rows (all with -1) reading every value as a
// program reading it straight would, and finalizes it.
DirectRun stepDirectly(sqlite3 *db, const QByteArray &sql, qint64 maxRows = -1);

// The engine's text of a statement written in the module's Oracle SQL.
QByteArray engineSql(const db::Connection &connection, const QStringList &oracleLines);

// The fastest of rounds runs of fn, in milliseconds (the least disturbed by the machine).
double bestOf(int rounds, const std::function<void()> &fn);

// Runs direct and ours in turn, rounds times, and gives the fastest run of each, so that
// the machine's load falls on both alike. tidy runs untimed after each run of ours (to close
// what ours left open: an open read would spare the direct run its own locking).
struct PairedTimes
{
    double direct = 0;
    double ours = 0;
};
PairedTimes bestOfPaired(int rounds, const std::function<void(int round)> &direct,
                         const std::function<void(int round)> &ours,
                         const std::function<void()> &tidy = {});

// Resident memory of the process, and its peak since resetPeak(), in bytes (Linux).
qint64 residentBytes();
qint64 peakResidentBytes();
void resetPeak();

// The largest growth of resident memory over what the process held when it was made.
class MemoryPeak
{
public:
    MemoryPeak();
    qint64 growth() const;

private:
    qint64 m_start;
};

// Prints "label: ours ms against direct ms = ratio (limit)" and returns whether the ratio
// is within the limit.
bool reportRatio(const char *label, double ours, double direct, double limit);

} // namespace tavro::bench

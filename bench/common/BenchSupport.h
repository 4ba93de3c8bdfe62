#pragma once

#include "platform/db/Database.h"
#include "platform/db/Session.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tavro::db {
class SqliteConnection;
}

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

// A statement prepared once and stepped again from its start at each run, as a program
// that keeps its prepared statement does (the same state our session's cache gives ours).
class PreparedStatement
{
public:
    PreparedStatement(sqlite3 *db, const QByteArray &sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;
    DirectRun step(qint64 maxRows = -1);

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// A session over connection, as a host hands it over, registered as the module's database
// "Data_Base" for the data sets a benchmark opens.
struct DataBase
{
    explicit DataBase(std::shared_ptr<db::Connection> connection);
    db::Session session;
    db::Database database;
};

// The middle value (the mean of the two middle ones for an even count).
double median(std::vector<double> values);

// The engine's text of a statement written in the module's Oracle SQL.
QByteArray engineSql(const db::Connection &connection, const QStringList &oracleLines);

// The fastest of rounds runs of fn, in milliseconds (the least disturbed by the machine).
double bestOf(int rounds, const std::function<void()> &fn);

// Times of one side over the rounds.
struct Timing
{
    double minimum = 0;
    double median = 0;
};

// Runs direct and ours in turn, rounds times, each going first in every other round (so
// neither always finds the other's pages warm), and gives the minimum and the median of
// each side, so that the machine's load falls on both alike. tidy runs untimed after each
// run of ours (to close what ours left open: an open read would spare the direct run its
// own locking). Untimed preparation belongs in the callers' arguments: both sides get the
// same words and the same preparation state.
struct PairedTimes
{
    Timing direct;
    Timing ours;
};
PairedTimes pairedRounds(int rounds,
                         const std::function<void(int round)> &direct,
                         const std::function<void(int round)> &ours,
                         const std::function<void()> &tidy = {});

// Resident memory of the process, and its peak since resetPeak(), in bytes (Linux).
qint64 residentBytes();
qint64 peakResidentBytes();
void resetPeak();

// Runs this program again with arguments (a memory measure, in a process of its own) and
// gives the words of the line it printed; empty, with its error printed, unless it gave
// fields words.
QList<QByteArray> measureInOwnProcess(const QStringList &arguments, int fields);

// The largest growth of resident memory over what the process held when it was made.
class MemoryPeak
{
public:
    MemoryPeak();
    qint64 growth() const;

private:
    qint64 m_start;
};

// The memory the rows of one open and full read hold: the growth of resident memory while
// they were read, beside the bytes of the values and the bytes of the packed rows.
struct RowMemory
{
    qint64 peak = 0;
    qint64 valueBytes = 0;
    qint64 heldBytes = 0;
    int rows = -1; // -1: the measuring process failed
};

// In the measuring process: reads every row of the statement over connection (a session of
// its own, "Data_Base") and prints the figures on one line for rowMemoryInOwnProcess.
int printRowMemory(std::unique_ptr<db::SqliteConnection> connection, const QStringList &oracleLines);
// Runs this program again as "--memory folder" (which calls printRowMemory on the database in
// folder), so that nothing of earlier rounds is in the process, and reads what it printed.
RowMemory rowMemoryInOwnProcess(const QString &folder);

// Prints the minimum and the median of both sides and their ratios; a limit above zero is
// the goal for the ratio of the medians, and the result says whether it was met.
bool reportRatio(const char *label, const PairedTimes &times, double limit = 0);

} // namespace tavro::bench

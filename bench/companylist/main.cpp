// Opens the company list over 10,000 companies with every reference filled, through our
// Query, against the same translated statement stepped directly with sqlite3 in the same
// run. Prints the time ratio and the peak memory of each.

#include "company/EmpresaListSql.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/SuiteDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <limits>

using namespace tavro;

namespace {

// Peak resident memory since the last reset, in KiB (Linux).
long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

long currentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// Steps the statement and touches every value, as a program reading it straight would.
qint64 stepDirectly(sqlite3 *db, const QByteArray &sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    qint64 cells = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: cells += sqlite3_column_int64(stmt, c) != 0; break;
            case SQLITE_FLOAT: cells += sqlite3_column_double(stmt, c) != 0; break;
            case SQLITE_NULL: break;
            default: cells += sqlite3_column_bytes(stmt, c) > 0;
            }
        }
    }
    sqlite3_finalize(stmt);
    return cells;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int companies = argc > 1 ? std::atoi(argv[1]) : 10000;
    constexpr int rounds = 3;

    QTemporaryDir dir;
    suite::install();
    suite::createDemoDatabase(dir.path());
    auto connection = suite::openDatabase(dir.path());
    suite::addSyntheticCompanies(*connection, companies);
    sqlite3 *raw = connection->handle();

    db::Session session;
    session.connection = std::move(connection);
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setHandle(&session);

    const QStringList oracleSql = company::empresaListSql();
    QString text;
    for (const QString &line : oracleSql)
        text += line + u'\n';
    const QByteArray engineSql =
        session.connection->dialect().translate(text).statements.front().sql.toUtf8();

    double direct = std::numeric_limits<double>::max();
    double ours = std::numeric_limits<double>::max();
    long directPeak = 0;
    long oursPeak = 0;
    int rows = 0;
    int fields = 0;
    for (int round = 0; round < rounds; ++round) {
        const long base = currentKiB();
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        stepDirectly(raw, engineSql);
        direct = std::min(direct, timer.nsecsElapsed() / 1e6);
        directPeak = std::max(directPeak, peakKiB() - base);

        const long before = currentKiB();
        resetPeak();
        db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(oracleSql);
        timer.restart();
        query.open();
        ours = std::min(ours, timer.nsecsElapsed() / 1e6);
        oursPeak = std::max(oursPeak, peakKiB() - before);
        rows = query.recordCount();
        fields = query.fieldCount();
        query.close();
    }

    std::printf("company list: %d rows, %d fields, 40 joined sources\n", rows, fields);
    std::printf("sqlite3 stepped directly: %.1f ms, peak +%ld KiB\n", direct, directPeak);
    std::printf("Query::open:              %.1f ms, peak +%ld KiB\n", ours, oursPeak);
    std::printf("time ratio (Query / direct): %.2f\n", ours / direct);
    return rows >= companies ? 0 : 1;
}

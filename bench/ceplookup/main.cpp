// The postal-code lookup over a million postal codes, as the lookup dialog runs it: the
// caller's statement wrapped for searching and ordering, opened (first rows shown), searched
// "Contendo" on the street, ordered by a title click and scrolled to the end. Each against
// the same translated statement stepped directly with sqlite3 for the same rows, in the same
// run; the memory every row holds in a process of its own.

#include "bench/common/BenchSupport.h"
#include "bench/common/LookupStatements.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/SuiteDatabase.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace tavro;

namespace {

constexpr int kFirstRows = 50;
constexpr int kRounds = 11;
constexpr int kEndRounds = 5;

// A connection of the engine alone on the same database files: its own UPPER and LIKE,
// none of the Oracle dialect's functions.
sqlite3 *engineOnly(sqlite3 *ours)
{
    sqlite3 *plain = nullptr;
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(ours, "PRAGMA database_list", -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW) {
        const QByteArray name = reinterpret_cast<const char *>(sqlite3_column_text(list, 1));
        const QByteArray file = reinterpret_cast<const char *>(sqlite3_column_text(list, 2));
        if (name == "main")
            sqlite3_open_v2(file.constData(), &plain, SQLITE_OPEN_READONLY, nullptr);
        else if (plain && !file.isEmpty())
            sqlite3_exec(plain,
                         "ATTACH DATABASE '" + file + "' AS \"" + name + '"',
                         nullptr,
                         nullptr,
                         nullptr);
    }
    sqlite3_finalize(list);
    return plain;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    suite::install();
    if (argc > 2 && qstrcmp(argv[1], "--memory") == 0)
        return bench::printRowMemory(suite::openDatabase(QString::fromLocal8Bit(argv[2])),
                                     bench::lookupSql({}, {}));
    QTemporaryDir dir;
    suite::createDemoDatabase(dir.path());
    auto connection = suite::openDatabase(dir.path());
    QElapsedTimer made;
    made.start();
    suite::addLargeDemoData(*connection);
    const double makeSeconds = made.elapsed() / 1000.0;
    sqlite3 *raw = connection->handle();

    bench::DataBase base(std::move(connection));
    const db::Connection &conn = *base.session.connection;

    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    auto openWith = [&](const QStringList &lines) {
        query.setSql(lines); // closes the query, as a search does
        query.open();
    };

    // Open and title-click order re-open a statement the session knows: the direct side
    // keeps its prepared statement too.
    const QStringList plain = bench::lookupSql({}, {});
    openWith(plain);
    query.close();
    bench::PreparedStatement plainDirect(raw, bench::engineSql(conn, plain));
    const bench::PairedTimes open = bench::pairedRounds(
        kRounds,
        [&](int) { plainDirect.step(kFirstRows); },
        [&](int) { openWith(plain); },
        [&] { query.close(); });

    // A search is a statement neither side has seen: the same word on both sides in a
    // round, a new word each round, the direct side's text translated before the timing.
    std::vector<QByteArray> searches;
    for (int round = 0; round < kRounds; ++round)
        searches.push_back(
            bench::engineSql(conn, bench::lookupSql(bench::searchLine(round, "direct"), {})));
    const bench::PairedTimes search = bench::pairedRounds(
        kRounds,
        [&](int round) { bench::stepDirectly(raw, searches[std::size_t(round)], kFirstRows); },
        [&](int round) { openWith(bench::lookupSql(bench::searchLine(round, "ours"), {})); },
        [&] { query.close(); });

    // The "Contendo" search's scan of every street, with a word no street holds: the
    // Oracle dialect's UPPER and LIKE against the engine's own on the same statement.
    sqlite3 *engine = engineOnly(raw);
    const QByteArray scan = "SELECT CEP.CEP FROM TAVRO_FIN.CEP CEP"
                            " WHERE UPPER(CEP.LOGRADOURO) LIKE '%XQZW%'";
    const bench::PairedTimes scanAll = bench::pairedRounds(
        kRounds,
        [&](int) { bench::stepDirectly(engine, scan); },
        [&](int) { bench::stepDirectly(raw, scan); });
    sqlite3_close(engine);

    const QStringList ordered = bench::lookupSql({}, QStringLiteral("ORDER BY \"Logradouro\""));
    openWith(ordered);
    query.close();
    bench::PreparedStatement orderedDirect(raw, bench::engineSql(conn, ordered));
    const bench::PairedTimes order = bench::pairedRounds(
        kRounds,
        [&](int) { orderedDirect.step(kFirstRows); },
        [&](int) { openWith(ordered); },
        [&] { query.close(); });

    // Scrolling to the end: every row read, from the open to the last, both sides holding
    // the prepared statement.
    const bench::PairedTimes toTheEnd = bench::pairedRounds(
        kEndRounds,
        [&](int) { plainDirect.step(); },
        [&](int) {
            openWith(plain);
            query.fetchAll();
        },
        [&] { query.close(); });

    // The memory, in a process of its own over the database made here.
    const bench::RowMemory memory = bench::rowMemoryInOwnProcess(dir.path());
    if (memory.rows < 0)
        return 1;
    const int rows = memory.rows;

    std::printf("postal-code lookup: %d rows (made in %.1f s), %d cores, %d alternating "
                "rounds (scrolled to the end %d), minimum and median, ours / sqlite3\n",
                rows,
                makeSeconds,
                QThread::idealThreadCount(),
                kRounds,
                kEndRounds);
    bool ok = true;
    ok &= bench::reportRatio("open (first 50 rows)", open, 1.20);
    ok &= bench::reportRatio("search \"Contendo\" on the street", search, 1.20);
    ok &= bench::reportRatio("title-click order", order, 1.20);
    bench::reportRatio("full scan UPPER/LIKE, dialect / engine's own", scanAll, 1.20);
    ok &= bench::reportRatio("scrolled to the end (all rows)", toTheEnd, 1.30);
    const double memoryRatio = double(memory.peak) / double(memory.valueBytes);
    std::printf("%-46s %9.1f MB for %9.1f MB of values = %5.2fx (goal 1.50x)%s\n",
                "memory of every row read, own process",
                memory.peak / 1e6,
                memory.valueBytes / 1e6,
                memoryRatio,
                memoryRatio <= 1.50 ? "" : "  OVER");
    ok &= memoryRatio <= 1.50;
    return rows >= 1000000 && ok ? 0 : 1;
}

// Opens the company list over 10,000 companies with every reference filled, through our
// Query and grid model, against the same translated statement stepped directly with
// sqlite3 in the same run, both sides doing the same work: the first screen re-opened
// (prepared on both sides) and opened for the first time (prepared afresh on both sides),
// the whole read, and, in a process of its own, the memory the rows hold against the bytes
// of the values read.

#include "bench/common/BenchSupport.h"
#include "bench/common/FirstScreen.h"
#include "company/EmpresaListSql.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/SuiteDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace tavro;

namespace {

constexpr int kRounds = 21;
constexpr int kFullRounds = 11;

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    suite::install();
    if (argc > 2 && qstrcmp(argv[1], "--memory") == 0)
        return bench::printRowMemory(suite::openDatabase(QString::fromLocal8Bit(argv[2])),
                                     company::empresaListSql());
    const int companies = argc > 1 ? std::atoi(argv[1]) : 10000;

    QTemporaryDir dir;
    suite::createDemoDatabase(dir.path());
    auto connection = suite::openDatabase(dir.path());
    suite::addSyntheticCompanies(*connection, companies);
    sqlite3 *raw = connection->handle();
    bench::DataBase base(std::move(connection));

    const QStringList oracleSql = company::empresaListSql();
    const QByteArray sql = bench::engineSql(*base.session.connection, oracleSql);

    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(oracleSql);
    query.open(); // ours prepared once, as the direct side below
    query.close();

    // The list opened again (refreshed, reloaded): both sides hold the prepared statement.
    // Each round ends as it would before the next re-open: the direct side resets its
    // statement, ours closes the data set (which resets it), both in the timing.
    bench::PreparedStatement prepared(raw, sql);
    const bench::PairedTimes screen = bench::pairedRounds(
        kRounds,
        [&](int) { prepared.step(bench::kScreenRows); },
        [&](int) {
            bench::showFirstScreen(query);
            query.close();
        });

    // The first open of a statement: a text never seen on either side. Ours translates and
    // prepares it; the direct side prepares its own new text, translated before the timing.
    auto newText = [&](const char *side, int round) {
        QStringList lines = oracleSql;
        lines << QStringLiteral("/* primeira abertura %1 %2 */").arg(QLatin1String(side)).arg(round);
        return lines;
    };
    std::vector<QByteArray> directTexts;
    for (int round = 0; round < kRounds; ++round)
        directTexts.push_back(bench::engineSql(*base.session.connection, newText("direct", round)));
    const bench::PairedTimes coldScreen = bench::pairedRounds(
        kRounds,
        [&](int round) {
            bench::stepDirectly(raw, directTexts[std::size_t(round)], bench::kScreenRows);
        },
        [&](int round) {
            db::Query fresh;
            fresh.setDatabaseName(QStringLiteral("Data_Base"));
            fresh.setSql(newText("ours", round));
            bench::showFirstScreen(fresh);
        });

    const bench::PairedTimes fullRead = bench::pairedRounds(
        kFullRounds,
        [&](int) { prepared.step(); },
        [&](int) {
            query.open();
            query.fetchAll();
            query.close();
        });

    // The memory, in a process of its own over the database made here.
    const bench::RowMemory memory = bench::rowMemoryInOwnProcess(dir.path());
    if (memory.rows < 0)
        return 1;
    const double peak = double(memory.peak);
    const double valueBytes = double(memory.valueBytes);
    const double held = double(memory.heldBytes);
    const int rows = memory.rows;

    std::printf("company list: %d rows, %d cores, %d rounds (full read %d), minimum and "
                "median of alternating rounds, ours / sqlite3\n",
                rows,
                QThread::idealThreadCount(),
                kRounds,
                kFullRounds);
    bool ok = true;
    ok &= bench::reportRatio("first screen, re-open (prepared on both sides)", screen, 1.10);
    bench::reportRatio("first screen, first open (never seen)", coldScreen);
    ok &= bench::reportRatio("full read (prepared on both sides)", fullRead, 1.25);
    const double memoryRatio = peak / valueBytes;
    std::printf("%-46s %9.1f MB for %9.1f MB of values = %5.2fx (goal 2.00x)%s\n",
                "memory of a full read, own process",
                peak / 1e6,
                valueBytes / 1e6,
                memoryRatio,
                memoryRatio <= 2.0 ? "" : "  OVER");
    std::printf("%-46s %9.1f MB\n", "packed rows held", held / 1e6);
    ok &= memoryRatio <= 2.0;
    return rows >= companies && ok ? 0 : 1;
}

// The company list over 10,000 companies with every reference filled on a PostgreSQL
// server, through our Query and grid model, against the same translated statement run with
// plain libpq in the same run: the first screen (a cursor's first rows on the plain side),
// the whole read (the prepared statement's whole result on the plain side), and a title
// click's first screen (the statement ordered by another column, through a cursor); in a
// process of its own, the memory the rows hold against the bytes of the values read. The
// companies are made in an embedded suite database, as bench_companylist makes them, and
// copied to the server.

#include "bench/common/BenchSupport.h"
#include "bench/common/FirstScreen.h"
#include "bench/common/PgDirect.h"
#include "bench/common/SuiteOnServer.h"
#include "company/EmpresaListSql.h"
#include "platform/db/Query.h"
#include "platform/db/postgresql/PgConnection.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/SuiteDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace tavro;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRounds = 21;
constexpr int kFullRounds = 11;

// The rows of one open and full read, in a process of its own: "ours plain valueBytes
// heldBytes rows", the growth of resident memory of ours and of the plain whole result.
int measureMemory(const QString &uri)
{
    std::shared_ptr<db::Connection> connection = db::PgConnection::open(uri);
    const QByteArray sql = bench::engineSql(*connection, company::empresaListSql());
    bench::DataBase base(connection);
    db::Query query;
    query.setDatabaseName(u"Data_Base"_s);
    query.setSql(company::empresaListSql());
    qint64 ours = 0;
    {
        const bench::MemoryPeak memory;
        query.open();
        query.fetchAll();
        ours = memory.growth();
    }
    bench::PlainConnection plain(uri);
    plain.prepare("list", sql);
    qint64 plainGrowth = 0;
    bench::DirectRun values;
    {
        const bench::MemoryPeak memory;
        values = plain.allRows("list");
        plainGrowth = memory.growth();
    }
    std::printf("%lld %lld %lld %lld %d\n",
                static_cast<long long>(ours),
                static_cast<long long>(plainGrowth),
                static_cast<long long>(values.valueBytes),
                static_cast<long long>(query.rowBytes()),
                query.recordCount());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    suite::install();
    if (argc > 2 && qstrcmp(argv[1], "--memory") == 0)
        return measureMemory(QString::fromLocal8Bit(argv[2]));
    if (bench::ServerDatabase::serverUri().isEmpty()) {
        std::fprintf(stderr, "Name the server in TAVRO_BENCH_PG_URI (or TAVRO_TEST_PG_URI).\n");
        return 2;
    }
    const int companies = argc > 1 ? std::atoi(argv[1]) : 10000;

    QElapsedTimer made;
    made.start();
    const bench::ServerDatabase server;
    {
        QTemporaryDir dir;
        suite::createDemoDatabase(dir.path());
        auto embedded = suite::openDatabase(dir.path());
        suite::addSyntheticCompanies(*embedded, companies);
        bench::copySuiteToServer(*embedded, server.uri());
    }
    const double makeSeconds = made.elapsed() / 1000.0;

    std::shared_ptr<db::Connection> connection = server.open();
    bench::DataBase base(connection);
    const QStringList oracleSql = company::empresaListSql();
    const QByteArray sql = bench::engineSql(*connection, oracleSql);
    bench::PlainConnection plain(server.uri());
    plain.prepare("list", sql);

    db::Query query;
    query.setDatabaseName(u"Data_Base"_s);
    query.setSql(oracleSql);
    query.open(); // ours prepared once, as the plain side's statement
    query.close();

    const bench::PairedTimes screen = bench::pairedRounds(
        kRounds,
        [&](int) { plain.firstRows(sql, bench::kScreenRows); },
        [&](int) { bench::showFirstScreen(query); },
        [&] { query.close(); });

    // A click on the "Razão Social" title: the list's statement ordered from outside, as
    // the window writes it.
    QStringList orderedSql{u"SELECT * FROM ("_s};
    orderedSql << oracleSql << u") X"_s << u"ORDER BY \"RAZAO_SOCIAL\" ASC"_s;
    const QByteArray ordered = bench::engineSql(*connection, orderedSql);
    db::Query orderedQuery;
    orderedQuery.setDatabaseName(u"Data_Base"_s);
    orderedQuery.setSql(orderedSql);
    orderedQuery.open();
    orderedQuery.close();
    const bench::PairedTimes titleClick = bench::pairedRounds(
        kRounds,
        [&](int) { plain.firstRows(ordered, bench::kScreenRows); },
        [&](int) { bench::showFirstScreen(orderedQuery); },
        [&] { orderedQuery.close(); });

    const bench::PairedTimes fullRead = bench::pairedRounds(
        kFullRounds,
        [&](int) { plain.allRows("list"); },
        [&](int) {
            query.open();
            query.fetchAll();
        },
        [&] { query.close(); });

    const QList<QByteArray> memory = bench::measureInOwnProcess({u"--memory"_s, server.uri()}, 5);
    if (memory.isEmpty())
        return 1;
    const double ours = memory[0].toDouble();
    const double plainPeak = memory[1].toDouble();
    const double valueBytes = memory[2].toDouble();
    const double held = memory[3].toDouble();
    const int rows = memory[4].toInt();

    std::printf("company list on the server: %d rows (made and copied in %.1f s), %d cores, "
                "%d rounds (full read %d), minimum and median of alternating rounds, ours / "
                "plain libpq\n",
                rows,
                makeSeconds,
                QThread::idealThreadCount(),
                kRounds,
                kFullRounds);
    bool ok = true;
    ok &= bench::reportRatio("first screen (open + 50 rows in the grid model)", screen, 1.10);
    ok &= bench::reportRatio("full read", fullRead, 1.25);
    ok &= bench::reportRatio("title click (ordered, 50 rows in the grid model)", titleClick, 1.20);
    const double memoryRatio = ours / valueBytes;
    std::printf("%-46s %9.1f MB (plain libpq %.1f MB) for %9.1f MB of values = %5.2fx "
                "(goal 2.00x)%s\n",
                "memory of a full read, own process",
                ours / 1e6,
                plainPeak / 1e6,
                valueBytes / 1e6,
                memoryRatio,
                memoryRatio <= 2.0 ? "" : "  OVER");
    std::printf("%-46s %9.1f MB\n", "packed rows held", held / 1e6);
    ok &= memoryRatio <= 2.0;
    return rows >= companies && ok ? 0 : 1;
}

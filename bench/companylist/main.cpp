// Opens the company list over 10,000 companies with every reference filled, through our
// Query and grid model, against the same translated statement stepped directly with
// sqlite3 in the same run: the first screen, the whole read, and the memory the rows hold
// against the bytes of the values read.

#include "bench/common/BenchSupport.h"
#include "company/EmpresaListSql.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/widgets/GridModel.h"
#include "suite/SuiteDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace tavro;

namespace {

constexpr int kScreenRows = 50;
constexpr int kRounds = 7;

// What a user sees first: the grid over the open query, with the list's ten columns,
// its first rows painted.
void showFirstScreen(db::Query &query)
{
    db::DataSource source;
    source.setDataSet(&query);
    widgets::GridModel model;
    QList<widgets::GridColumn> columns;
    for (const char *name : {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "ENDERECO", "NUMERO", "BAIRRO",
                             "CIDADE", "UF", "CEP", "FONE", "FAX"}) {
        widgets::GridColumn column;
        column.fieldName = QString::fromLatin1(name);
        column.title = column.fieldName;
        columns << column;
    }
    model.setColumns(columns);
    model.setDataSource(&source);
    query.open();
    for (int row = 0; row < kScreenRows && row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column)
            model.data(model.index(row, column), Qt::DisplayRole);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int companies = argc > 1 ? std::atoi(argv[1]) : 10000;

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
    const QByteArray sql = bench::engineSql(*session.connection, oracleSql);

    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(oracleSql);

    // The list opened again (refreshed, reloaded): its statement is known to the session.
    const bench::PairedTimes screen = bench::bestOfPaired(
        kRounds, [&](int) { bench::stepDirectly(raw, sql, kScreenRows); },
        [&](int) { showFirstScreen(query); }, [&] { query.close(); });
    query.close();

    // The first open of a statement in a session: a text never seen, translated and
    // prepared; the direct run prepares the same new text.
    auto newText = [&](int round) {
        QStringList lines = oracleSql;
        lines << QStringLiteral("/* primeira abertura %1 */").arg(round);
        return lines;
    };
    const bench::PairedTimes coldScreen = bench::bestOfPaired(
        kRounds,
        [&](int round) {
            bench::stepDirectly(raw, bench::engineSql(*session.connection, newText(round + 100)),
                                kScreenRows);
        },
        [&](int round) {
            db::Query fresh;
            fresh.setDatabaseName(QStringLiteral("Data_Base"));
            fresh.setSql(newText(round));
            showFirstScreen(fresh);
        });

    bench::DirectRun full;
    const bench::PairedTimes fullRead = bench::bestOfPaired(
        kRounds, [&](int) { full = bench::stepDirectly(raw, sql); },
        [&](int) {
            query.open();
            query.fetchAll();
        },
        [&] { query.close(); });
    query.close();

    // Memory: the peak growth of the process's resident memory while the rows are read.
    qint64 peak = 0;
    qint64 held = 0;
    {
        const bench::MemoryPeak memory;
        query.open();
        query.fetchAll();
        peak = memory.growth();
        held = query.rowBytes();
    }
    const int rows = query.recordCount();
    const int fields = query.fieldCount();
    query.close();

    std::printf("company list: %d rows x %d fields, %d cores, best of %d rounds\n", rows,
                fields, QThread::idealThreadCount(), kRounds);
    bool ok = true;
    ok &= bench::reportRatio("first screen (open + 50 rows in the grid)", screen.ours,
                             screen.direct, 1.10);
    std::printf("%-44s %9.2f ms against %9.2f ms = %5.2fx (the first open of a session)\n",
                "first screen, statement never seen", coldScreen.ours, coldScreen.direct,
                coldScreen.ours / coldScreen.direct);
    ok &= bench::reportRatio("full read", fullRead.ours, fullRead.direct, 1.25);
    const double memoryRatio = double(peak) / double(full.valueBytes);
    std::printf("%-44s %9.1f MB against %9.1f MB = %5.2fx (limit 2.00x)%s\n",
                "peak memory of the read vs bytes of values", peak / 1e6,
                full.valueBytes / 1e6, memoryRatio, memoryRatio <= 2.0 ? "" : "  OVER");
    std::printf("%-44s %9.1f MB\n", "packed rows held", held / 1e6);
    ok &= memoryRatio <= 2.0;
    return rows >= companies && ok ? 0 : 1;
}

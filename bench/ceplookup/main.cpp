// The postal-code lookup over a million postal codes, as the lookup dialog runs it: the
// caller's statement wrapped for searching and ordering, opened (first rows shown), searched
// "Contendo" on the street and ordered by a title click. Each against the same translated
// statement stepped directly with sqlite3 for the same first rows, in the same run.

#include "bench/common/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/SuiteDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

using namespace tavro;

namespace {

constexpr int kFirstRows = 50;
constexpr int kRounds = 5;

// The lookup's statement: the caller's SELECT between the search and order anchors.
QStringList lookupSql(const QString &where, const QString &orderBy)
{
    QStringList lines = {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("Select CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", "
                       "C.DESCRICAO \"Cidade\", C.UF \"Estado\" from TAVRO_FIN.CEP CEP, "
                       "TAVRO_FIN.CIDADE C where CEP.CODIGO_CIDADE = C.ID_CIDADE"),
        QStringLiteral(")"),
        QStringLiteral("/* Clausula WHERE */")};
    if (!where.isEmpty())
        lines << where;
    lines << QStringLiteral("/* Clausula ORDER BY */");
    if (!orderBy.isEmpty())
        lines << orderBy;
    return lines;
}

// A street word searched for in each round: each search is a statement the session has
// not seen, as when a user types.
QString searchLine(int round)
{
    static const char *const words[] = {"TIRADENTES", "FLORES", "PALMEIRAS", "RONDON",
                                        "SETEMBRO", "BARBOSA", "DUMONT", "NOVEMBRO"};
    return QStringLiteral("WHERE UPPER(\"Logradouro\") LIKE '%%1%' ")
        .arg(QString::fromLatin1(words[round % 8]));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    suite::install();
    suite::createDemoDatabase(dir.path());
    auto connection = suite::openDatabase(dir.path());
    QElapsedTimer made;
    made.start();
    suite::addLargeDemoData(*connection);
    const double makeSeconds = made.elapsed() / 1000.0;
    sqlite3 *raw = connection->handle();

    db::Session session;
    session.connection = std::move(connection);
    db::Database database;
    database.setDatabaseName(QStringLiteral("Data_Base"));
    database.setHandle(&session);
    const db::Connection &conn = *session.connection;

    db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    auto openWith = [&](const QStringList &lines) {
        query.setSql(lines); // closes the query, as a search does
        query.open();
    };

    const QStringList plain = lookupSql({}, {});
    const bench::PairedTimes open = bench::bestOfPaired(
        kRounds, [&](int) { bench::stepDirectly(raw, bench::engineSql(conn, plain), kFirstRows); },
        [&](int) { openWith(plain); }, [&] { query.close(); });

    const bench::PairedTimes search = bench::bestOfPaired(
        kRounds,
        [&](int round) {
            bench::stepDirectly(raw, bench::engineSql(conn, lookupSql(searchLine(round + 1), {})),
                                kFirstRows);
        },
        [&](int round) { openWith(lookupSql(searchLine(round), {})); }, [&] { query.close(); });

    const QStringList ordered = lookupSql({}, QStringLiteral("ORDER BY \"Logradouro\""));
    const bench::PairedTimes order = bench::bestOfPaired(
        kRounds,
        [&](int) { bench::stepDirectly(raw, bench::engineSql(conn, ordered), kFirstRows); },
        [&](int) { openWith(ordered); }, [&] { query.close(); });

    // Scrolling to the end: every row read into the open lookup.
    openWith(plain);
    const bench::MemoryPeak memory;
    bench::DirectRun all;
    const double directAll =
        bench::bestOf(1, [&] { all = bench::stepDirectly(raw, bench::engineSql(conn, plain)); });
    const double oursAll = bench::bestOf(1, [&] { query.fetchAll(); });
    const qint64 grown = memory.growth();
    const int rows = query.recordCount();

    std::printf("postal-code lookup: %d rows (made in %.1f s), %d cores\n", rows, makeSeconds,
                QThread::idealThreadCount());
    bool ok = true;
    ok &= bench::reportRatio("open (first 50 rows)", open.ours, open.direct, 1.20);
    ok &= bench::reportRatio("search \"Contendo\" on the street", search.ours, search.direct,
                             1.20);
    ok &= bench::reportRatio("title-click order", order.ours, order.direct, 1.20);
    std::printf("%-44s %9.2f ms against %9.2f ms = %5.2fx\n", "scrolled to the end (all rows)",
                oursAll, directAll, oursAll / directAll);
    std::printf("%-44s %9.1f MB for %9.1f MB of values = %5.2fx\n", "memory of every row read",
                grown / 1e6, all.valueBytes / 1e6, double(grown) / double(all.valueBytes));
    return rows >= 1000000 && ok ? 0 : 1;
}

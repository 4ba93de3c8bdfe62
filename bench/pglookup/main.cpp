// The postal-code lookup over a million postal codes on a PostgreSQL server, as the lookup
// dialog runs it: opened (first rows shown), searched "Contendo" on the street, ordered by
// a title click and scrolled to the end. Each through our data layer against the same
// translated statement run with plain libpq in the same run; memory in a process of its
// own. The two tables are generated on the server (generate_series), in seconds.

#include "bench/common/BenchSupport.h"
#include "bench/common/LookupStatements.h"
#include "bench/common/PgDirect.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/Query.h"
#include "platform/db/postgresql/PgConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

using namespace tavro;
using namespace Qt::StringLiterals;

namespace {

// The server (before version 16) wants the wrapped SELECT named.
QStringList lookupSql(const QString &where, const QString &orderBy)
{
    return bench::lookupSql(where, orderBy, u") LOOKUP"_s);
}

constexpr int kFirstRows = 50;
constexpr int kRounds = 11;
constexpr int kPostalCodes = 1000000;

// The suite's two tables, as the large demo fills them: a thousand codes to a city in
// turn, every fiftieth a city's general code without street or district.
void createPostalCodes(db::PgConnection &connection)
{
    connection.executeScript(
        u"CREATE SCHEMA TAVRO_FIN;"
        "CREATE TABLE TAVRO_FIN.CIDADE (ID_CIDADE NUMERIC(7) NOT NULL PRIMARY KEY,"
        " DESCRICAO VARCHAR(60) NOT NULL, UF VARCHAR(2) NOT NULL);"
        "CREATE TABLE TAVRO_FIN.CEP (CEP VARCHAR(9) NOT NULL PRIMARY KEY,"
        " LOGRADOURO VARCHAR(100), BAIRRO VARCHAR(60),"
        " CODIGO_CIDADE NUMERIC(7) NOT NULL REFERENCES TAVRO_FIN.CIDADE (ID_CIDADE));"
        "INSERT INTO TAVRO_FIN.CIDADE SELECT 5000000 + g, 'Cidade ' || g,"
        " (ARRAY['MS', 'SP', 'GO', 'PR', 'MT'])[g % 5 + 1] FROM generate_series(0, 199) g;"
        "INSERT INTO TAVRO_FIN.CEP SELECT"
        " to_char(v / 1000, 'FM00000') || '-' || to_char(v % 1000, 'FM000'),"
        " CASE WHEN v % 50 = 0 THEN NULL ELSE"
        " (ARRAY['Rua', 'Avenida', 'Travessa', 'Alameda', 'Rua', 'Praça', 'Rua'])[v % 7 + 1]"
        " || ' ' || (ARRAY['das Flores', 'Sete de Setembro', 'Dom Pedro II', 'Marechal Rondon',"
        " 'dos Ipês', 'Tiradentes', 'São Benedito', 'Barão do Rio Branco', 'Santos Dumont',"
        " 'das Palmeiras', 'Quinze de Novembro', 'Castro Alves', 'Rui Barbosa'])[v / 7 % 13 + 1]"
        " || ' ' || (v / 91 % 400 + 1) END,"
        " CASE WHEN v % 50 = 0 THEN NULL ELSE (ARRAY['Centro', 'Vila Nova', 'Jardim América',"
        " 'Santa Fé', 'Bela Vista', 'São Francisco', 'Jardim dos Estados', 'Parque Industrial',"
        " 'Monte Castelo', 'Vila Operária', 'Cruzeiro'])[v / 3 % 11 + 1]"
        " || ' ' || (v / 7 % 60 + 1) END,"
        " 5000000 + (v / 1000) % 200"
        " FROM generate_series(1000000, 1000000 + %1 - 1) v;"
        "ANALYZE TAVRO_FIN.CIDADE; ANALYZE TAVRO_FIN.CEP;"_s.arg(kPostalCodes));
}

QByteArray translated(const db::Connection &connection, const QStringList &lines)
{
    return bench::engineSql(connection, lines);
}

// Every row of the lookup read, in a process of its own: "ours plain valueBytes rows", the
// growth of resident memory of ours and of the plain libpq result.
int measureMemory(const QString &uri)
{
    std::shared_ptr<db::Connection> connection = db::PgConnection::open(uri);
    const QByteArray sql = translated(*connection, lookupSql({}, {}));
    bench::DataBase base(connection);
    db::Query query;
    query.setDatabaseName(u"Data_Base"_s);
    query.setSql(lookupSql({}, {}));
    qint64 ours = 0;
    {
        const bench::MemoryPeak memory;
        query.open();
        query.fetchAll();
        ours = memory.growth();
    }
    const int rows = query.recordCount();
    query.close();
    bench::PlainConnection plain(uri);
    plain.prepare("everything", sql);
    qint64 plainGrowth = 0;
    bench::DirectRun values;
    {
        const bench::MemoryPeak memory;
        values = plain.allRows("everything");
        plainGrowth = memory.growth();
    }
    std::printf("%lld %lld %lld %d\n",
                static_cast<long long>(ours),
                static_cast<long long>(plainGrowth),
                static_cast<long long>(values.valueBytes),
                rows);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--memory") == 0)
        return measureMemory(QString::fromLocal8Bit(argv[2]));
    if (bench::ServerDatabase::serverUri().isEmpty()) {
        std::fprintf(stderr, "Name the server in TAVRO_BENCH_PG_URI (or TAVRO_TEST_PG_URI).\n");
        return 2;
    }
    const bench::ServerDatabase server;
    QElapsedTimer made;
    made.start();
    createPostalCodes(*server.open());
    const double makeSeconds = made.elapsed() / 1000.0;

    std::shared_ptr<db::Connection> connection = server.open();
    bench::DataBase base(connection);
    bench::PlainConnection plain(server.uri());
    db::Query query;
    query.setDatabaseName(u"Data_Base"_s);
    // A screen after a screen, as a user searches: ours closes the one before as it takes
    // the new text, the plain side commits the cursor before in the text that opens the next
    // one; both leave the new cursor open, as a screen that may scroll on keeps it.
    auto openWith = [&](const QStringList &lines) {
        query.setSql(lines); // closes the query, as a search does
        query.open();
    };
    auto closeBoth = [&] {
        query.close();
        plain.closeKept();
    };

    // The lookup opened: its first screen.
    const QStringList all = lookupSql({}, {});
    const QByteArray allSql = translated(*connection, all);
    const bench::PairedTimes open = bench::pairedRounds(
        kRounds, [&](int) { plain.firstRowsKept(allSql, kFirstRows); }, [&](int) { openWith(all); });
    closeBoth();

    // A search is a statement neither side has seen: the same word on both sides in a
    // round, a new word each round, the plain side's text translated before the timing.
    std::vector<QByteArray> searches;
    for (int round = 0; round < kRounds; ++round)
        searches.push_back(
            translated(*connection, lookupSql(bench::searchLine(round, "plain"), {})));
    const bench::PairedTimes search = bench::pairedRounds(
        kRounds,
        [&](int round) { plain.firstRowsKept(searches[std::size_t(round)], kFirstRows); },
        [&](int round) { openWith(lookupSql(bench::searchLine(round, "ours"), {})); });
    closeBoth();

    // A title click: a million rows ordered before the first screen, on both sides.
    const QStringList ordered = lookupSql({}, u"ORDER BY \"Logradouro\""_s);
    const QByteArray orderedSql = translated(*connection, ordered);
    const bench::PairedTimes order = bench::pairedRounds(
        kRounds,
        [&](int) { plain.firstRowsKept(orderedSql, kFirstRows); },
        [&](int) { openWith(ordered); });
    closeBoth();

    // Scrolled to the end: every row read, against the whole result read at once.
    plain.prepare("everything", allSql);
    const bench::PairedTimes scrolled = bench::pairedRounds(
        3,
        [&](int) { plain.allRows("everything"); },
        [&](int) {
            openWith(all);
            query.fetchAll();
            query.close();
        });

    const QList<QByteArray> memory = bench::measureInOwnProcess({u"--memory"_s, server.uri()}, 4);
    if (memory.isEmpty())
        return 1;
    const double ours = memory[0].toDouble();
    const double plainPeak = memory[1].toDouble();
    const double valueBytes = memory[2].toDouble();
    const int rows = memory[3].toInt();

    std::printf("postal-code lookup on the server: %d rows (made in %.1f s), %d cores, %d "
                "alternating rounds, ours / plain libpq\n",
                rows,
                makeSeconds,
                QThread::idealThreadCount(),
                kRounds);
    bool ok = true;
    ok &= bench::reportRatio("open (first 50 rows)", open, 1.20);
    ok &= bench::reportRatio("search \"Contendo\" on the street", search, 1.20);
    ok &= bench::reportRatio("title-click order", order, 1.20);
    bench::reportRatio("scrolled to the end (all rows, 3 rounds)", scrolled);
    std::printf("%-44s %9.1f MB (plain libpq %.1f MB) for %9.1f MB of values = %5.2fx\n",
                "memory of every row read, own process",
                ours / 1e6,
                plainPeak / 1e6,
                valueBytes / 1e6,
                ours / valueBytes);
    return rows == kPostalCodes && ok ? 0 : 1;
}

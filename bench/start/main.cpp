// Loading the module and showing the company window, against the plainest Qt list of the
// same rows: each start in a fresh process, the two kinds in turn, each going first in
// every other round. A host start (bench_start_host) makes its application and session,
// loads libempresa.so (its load routine), calls DBSync and ex_empresa; a bare start
// (bench_start_bare) makes its application, opens the same database files through QSQLITE
// and shows a QMainWindow with a QTableView over QSqlQueryModel running the list's
// statement, already translated, with the same ten columns in a window of the same size.
// Both are timed from the moment this driver spawns them to their first painted rows (the
// process's loading of its libraries included), and from their main to the same point.
//
//   bench_start [--large] [--rounds N] [--database FOLDER]
//     --large     the large demo (10,000 companies) instead of the small one
//     --database  an existing suite database instead of a new one in a temporary folder

#include "bench/common/BenchSupport.h"
#include "bench/start/FirstPaint.h"
#include "company/EmpresaListSql.h"
#include "module/entry/ModuleLifecycle.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DataGrid.h"
#include "suite/SuiteDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <map>
#include <vector>

using namespace tavro;
using namespace Qt::StringLiterals;

namespace {

constexpr double kGoal = 1.5;

// What one start printed.
struct Start
{
    double sinceSpawn = 0;
    double sinceMain = 0;
    int paintedRows = 0;
    QString size;
    std::map<QString, double> steps; // each ended this long after main
};

struct Side
{
    QString program;
    QStringList arguments;
    std::vector<Start> starts;
};

// The company window as it opens, once in this process: the grid's columns (field, title,
// width) for the bare side, and the window's size.
QString describeCompanyWindow(const QString &folder, const QString &columnsFile)
{
    db::Session session;
    session.connection = suite::openDatabase(folder);
    ModuleLoad();
    ModuleDBSync(&session);
    ModuleExEmpresa(false);
    QWidget *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"F_Empresa"_s && widget->isVisible())
            window = widget;
    }
    auto *grid = window ? window->findChild<widgets::DataGrid *>(u"DBGrid1"_s) : nullptr;
    if (!grid)
        return {};
    QFile columns(columnsFile);
    if (!columns.open(QIODevice::WriteOnly))
        return {};
    // The grid's font and row height first, so both sides paint as many rows.
    columns.write(QStringLiteral("font\t%1\t%2\t%3\n")
                      .arg(grid->font().family())
                      .arg(grid->font().pointSize())
                      .arg(grid->verticalHeader()->defaultSectionSize())
                      .toUtf8());
    for (int c = 0; c < grid->columnCount(); ++c) {
        columns.write(QStringLiteral("%1\t%2\t%3\n")
                          .arg(grid->column(c).fieldName, grid->column(c).title)
                          .arg(grid->shownWidth(c))
                          .toUtf8());
    }
    const QString size = u"%1x%2"_s.arg(window->width()).arg(window->height());
    window->close();
    delete window;
    ModuleLibExit();
    return size;
}

bool runOnce(Side &side, const QProcessEnvironment &environment)
{
    QProcessEnvironment env = environment;
    env.insert(QString::fromLatin1(bench::kSpawnedAtVariable),
               QString::number(bench::monotonicMs(), 'f', 3));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(side.program, side.arguments);
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        std::fprintf(stderr,
                     "%s: %s\n",
                     qPrintable(side.program),
                     child.readAllStandardError().constData());
        return false;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() < 5 || parts.first() != "painted")
            continue;
        Start start;
        start.sinceSpawn = parts[1].toDouble();
        start.sinceMain = parts[2].toDouble();
        start.paintedRows = parts[3].toInt();
        start.size = QString::fromLatin1(parts[4]);
        for (qsizetype i = 5; i < parts.size(); ++i) {
            const QList<QByteArray> step = parts[i].split('=');
            if (step.size() == 2)
                start.steps[QString::fromLatin1(step[0])] = step[1].toDouble();
        }
        side.starts.push_back(start);
        return true;
    }
    std::fprintf(stderr, "%s: no painted rows\n", qPrintable(side.program));
    return false;
}

bench::Timing timing(const Side &side, double Start::*value)
{
    std::vector<double> values;
    for (const Start &start : side.starts)
        values.push_back(start.*value);
    return {*std::min_element(values.begin(), values.end()), bench::median(values)};
}

double medianStep(const Side &side, const QString &name)
{
    std::vector<double> values;
    for (const Start &start : side.starts)
        values.push_back(start.steps.count(name) ? start.steps.at(name) : 0);
    return bench::median(values);
}

void printSteps(const char *label, const Side &side, const QStringList &names)
{
    std::printf("  %s, medians in ms after main:", label);
    double previous = 0;
    for (const QString &name : names) {
        const double at = medianStep(side, name);
        std::printf(" %s %.1f (+%.1f),", qPrintable(name), at, at - previous);
        previous = at;
    }
    std::printf(" painted %.1f\n", timing(side, &Start::sinceMain).median);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool large = args.contains(u"--large"_s);
    const qsizetype roundsAt = args.indexOf(u"--rounds"_s);
    const int rounds = roundsAt > 0 ? args.value(roundsAt + 1).toInt() : 15;
    const qsizetype databaseAt = args.indexOf(u"--database"_s);

    // The children keep no settings of their own: every start opens the window afresh.
    QTemporaryDir root;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, root.filePath(u"config"_s));
    environment.insert(u"TAVRO_SETTINGS"_s, root.filePath(u"config/tavro.ini"_s));
    qputenv("XDG_CONFIG_HOME", root.filePath(u"config"_s).toLocal8Bit());
    qputenv("TAVRO_SETTINGS", root.filePath(u"config/tavro.ini"_s).toLocal8Bit());

    suite::install();
    QString folder = databaseAt > 0 ? args.value(databaseAt + 1) : QString();
    if (folder.isEmpty()) {
        folder = root.filePath(u"demo"_s);
        suite::createDemoDatabase(folder);
        if (large) {
            auto connection = suite::openDatabase(folder);
            suite::addLargeDemoData(*connection);
        }
    }

    const QString statementFile = root.filePath(u"statement.sql"_s);
    {
        auto connection = suite::openDatabase(folder);
        QFile statement(statementFile);
        if (!statement.open(QIODevice::WriteOnly))
            return 1;
        statement.write(bench::engineSql(*connection, company::empresaListSql()));
    }
    ui::MessageService::setHook([](const ui::MessageRequest &) {
        return ui::MessageReply{ui::MessageAnswer::No, {}};
    });
    const QString columnsFile = root.filePath(u"columns.txt"_s);
    const QString size = describeCompanyWindow(folder, columnsFile);
    if (size.isEmpty()) {
        std::fprintf(stderr, "the company window did not open\n");
        return 1;
    }

    const QDir bin(QCoreApplication::applicationDirPath());
    Side host{bin.filePath(u"bench_start_host"_s), {bin.filePath(u"libempresa.so"_s), folder}, {}};
    Side bare{bin.filePath(u"bench_start_bare"_s), {folder, statementFile, size, columnsFile}, {}};
    // A start of each first, not counted: the files in the page cache for both.
    if (!runOnce(host, environment) || !runOnce(bare, environment))
        return 1;
    host.starts.clear();
    bare.starts.clear();
    for (int round = 0; round < rounds; ++round) {
        Side &first = round % 2 == 0 ? host : bare;
        Side &second = round % 2 == 0 ? bare : host;
        if (!runOnce(first, environment) || !runOnce(second, environment))
            return 1;
    }

    std::printf("start of the company window, %s, %d cores, %d alternating rounds of "
                "fresh processes; window %s, rows painted: host %d, bare %d\n",
                databaseAt > 0 ? qPrintable(folder)
                : large        ? "large demo"
                               : "small demo",
                QThread::idealThreadCount(),
                rounds,
                qPrintable(size),
                host.starts.front().paintedRows,
                bare.starts.front().paintedRows);
    const bool spawnWithin = bench::reportRatio("spawned to the first painted rows",
                                                {timing(bare, &Start::sinceSpawn),
                                                 timing(host, &Start::sinceSpawn)},
                                                kGoal);
    bench::reportRatio("main to the first painted rows",
                       {timing(bare, &Start::sinceMain), timing(host, &Start::sinceMain)});
    printSteps("host",
               host,
               {u"application"_s, u"session"_s, u"dlopen"_s, u"DBSync"_s, u"ex_empresa"_s});
    printSteps("bare", bare, {u"application"_s, u"session"_s, u"shown"_s});
    return spawnWithin ? 0 : 1;
}

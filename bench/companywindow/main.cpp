// The company window as a user works it, through the module's own entry points and window
// code offscreen: ex_empresa to the first painted rows, a title click on each of the ten
// columns, a filter on the city, Ctrl+End, the record form opened on a company and closed.
// Each step on the large demo against the same step on the small demo (how the cost grows
// with the data), and against sqlite3 stepping the statement the list then holds to the
// same rows. Each database runs in a process of its own, the two in turn.
//
//   bench_companywindow                 both databases made in a temporary folder
//   bench_companywindow --run FOLDER N  (the child) N rounds on one database

#include "bench/common/BenchSupport.h"
#include "framework/TF_EntryGrid2.h"
#include "module/entry/ModuleLifecycle.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/sqlite/SqliteConnection.h"
#include "platform/ui/MessageService.h"
#include "platform/widgets/DataGrid.h"
#include "suite/SuiteDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

using namespace tavro;
using namespace Qt::StringLiterals;

namespace {

constexpr int kRoundsPerProcess = 3;
constexpr int kProcesses = 3; // per database, alternating

struct Step
{
    QString name;
    std::vector<double> ours;
    std::vector<double> direct;
};

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

TF_EntryGrid2 *companyWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"F_Empresa"_s && widget->isVisible())
            return qobject_cast<TF_EntryGrid2 *>(widget);
    }
    return nullptr;
}

// What the user sees: the posted and window events handled and the grid painted now. Work
// that waits on a timer until the rows have painted (the status line's count, a slice at a
// time) is not part of getting them on screen.
void painted(widgets::DataGrid *grid)
{
    QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    grid->viewport()->repaint();
}

// The sqlite3 side of a step: the statement the list holds, prepared before the timing
// (ours holds its prepared statement from the second round on), stepped to the rows ours
// read.
class DirectSide
{
public:
    explicit DirectSide(db::Connection &connection)
        : m_connection(connection)
    {}

    double run(const db::Query &query, int rows)
    {
        const QByteArray sql = bench::engineSql(m_connection, query.sql());
        auto &prepared = m_prepared[sql];
        if (!prepared)
            prepared = std::make_unique<bench::PreparedStatement>(
                static_cast<db::SqliteConnection &>(m_connection).handle(), sql);
        return prepared->step(rows).milliseconds;
    }

private:
    db::Connection &m_connection;
    std::map<QByteArray, std::unique_ptr<bench::PreparedStatement>> m_prepared;
};

// One process: rounds of the user's path on the database in folder; prints one line per
// step: name, then ours and direct times of every round.
int runPath(const QString &folder, int rounds)
{
    db::Session session;
    session.connection = suite::openDatabase(folder);
    db::Connection &connection = *session.connection;
    ModuleLoad();
    ModuleDBSync(&session);
    ui::MessageService::setHook([](const ui::MessageRequest &) {
        return ui::MessageReply{ui::MessageAnswer::No, {}};
    });
    DirectSide direct(connection);
    std::vector<Step> steps;
    auto record = [&](std::size_t index, const QString &name, double ours, double theirs) {
        if (steps.size() <= index)
            steps.push_back({name, {}, {}});
        steps[index].ours.push_back(ours);
        steps[index].direct.push_back(theirs);
    };

    for (int round = 0; round < rounds; ++round) {
        std::size_t index = 0;
        QElapsedTimer timer;
        timer.start();
        ModuleExEmpresa(false);
        TF_EntryGrid2 *window = companyWindow();
        auto *grid = window->findChild<widgets::DataGrid *>(u"DBGrid1"_s);
        painted(grid);
        double ours = elapsedMs(timer);
        db::Query &list = *window->MainTable;
        record(index++,
               u"ex_empresa to the first painted rows"_s,
               ours,
               direct.run(list, list.fetchedCount()));

        QHeaderView *header = grid->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            const QPoint title(header->sectionViewportPosition(column)
                                   + header->sectionSize(column) / 2,
                               header->height() / 2);
            timer.restart();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
            painted(grid);
            ours = elapsedMs(timer);
            record(index++,
                   u"title click on "_s + grid->column(column).fieldName,
                   ours,
                   direct.run(list, list.fetchedCount()));
        }

        list.first();
        const QString city = list.fieldByName(u"CIDADE"_s).asString().replace(u'\'', u"''"_s);
        timer.restart();
        window->AplicaFiltro(u"\"CIDADE\" = '%1'"_s.arg(city));
        painted(grid);
        ours = elapsedMs(timer);
        record(index++, u"filter on the city"_s, ours, direct.run(list, list.fetchedCount()));
        window->AplicaFiltro(u"1 = 1"_s); // every company again

        grid->setFocus();
        timer.restart();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        painted(grid);
        ours = elapsedMs(timer);
        record(index++, u"Ctrl+End"_s, ours, direct.run(list, list.fetchedCount()));

        list.first();
        QTimer::singleShot(0, [] {
            if (QWidget *form = QApplication::activeModalWidget())
                form->close();
        });
        timer.restart();
        window->B_Altera()->click();
        ours = elapsedMs(timer);
        record(index++, u"record form opened and closed"_s, ours, 0);

        window->close();
        delete window;
    }
    ModuleLibExit();
    for (const Step &step : steps) {
        std::printf("%s", qPrintable(step.name));
        for (std::size_t i = 0; i < step.ours.size(); ++i)
            std::printf("\t%.3f\t%.3f", step.ours[i], step.direct[i]);
        std::printf("\n");
    }
    return 0;
}

struct Collected
{
    QStringList names;
    std::map<QString, std::vector<double>> ours;
    std::map<QString, std::vector<double>> direct;
};

bool collect(const QString &folder, Collected &into)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {u"--run"_s, folder, QString::number(kRoundsPerProcess)});
    child.waitForFinished(-1);
    if (child.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", child.readAllStandardError().constData());
        return false;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() < 3)
            continue;
        const QString name = QString::fromUtf8(parts.first());
        if (!into.names.contains(name))
            into.names << name;
        for (qsizetype i = 1; i + 1 < parts.size(); i += 2) {
            into.ours[name].push_back(parts[i].toDouble());
            into.direct[name].push_back(parts[i + 1].toDouble());
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    suite::install();
    if (argc > 3 && qstrcmp(argv[1], "--run") == 0)
        return runPath(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));

    QTemporaryDir root;
    const QString small = root.filePath(u"small"_s);
    const QString large = root.filePath(u"large"_s);
    suite::createDemoDatabase(small);
    suite::createDemoDatabase(large);
    {
        auto connection = suite::openDatabase(large);
        suite::addLargeDemoData(*connection);
    }

    Collected smallRuns;
    Collected largeRuns;
    for (int process = 0; process < kProcesses; ++process) {
        if (!collect(small, smallRuns) || !collect(large, largeRuns))
            return 1;
    }

    std::printf("company window through the module, %d cores, %d rounds in %d alternating "
                "processes per database; medians in ms, and the ratio of the minimums\n",
                QThread::idealThreadCount(),
                kRoundsPerProcess * kProcesses,
                kProcesses);
    std::printf("%-40s %10s %10s %7s %7s %10s %7s\n",
                "step",
                "large",
                "small",
                "ratio",
                "min",
                "sqlite3",
                "ratio");
    bool ok = true;
    const auto minimum = [](const std::vector<double> &values) {
        return *std::min_element(values.begin(), values.end());
    };
    for (const QString &name : largeRuns.names) {
        const double largeMs = bench::median(largeRuns.ours[name]);
        const double smallMs = bench::median(smallRuns.ours[name]);
        const double directMs = bench::median(largeRuns.direct[name]);
        const double growth = largeMs / smallMs;
        std::printf("%-40s %10.2f %10.2f %6.2fx %6.2fx",
                    qPrintable(name),
                    largeMs,
                    smallMs,
                    growth,
                    minimum(largeRuns.ours[name]) / minimum(smallRuns.ours[name]));
        if (directMs > 0)
            std::printf(" %10.2f %6.2fx", directMs, largeMs / directMs);
        std::printf("%s\n", growth <= 2.0 ? "" : "  (goal 2.00x over small)");
        ok &= growth <= 2.0;
    }
    return ok ? 0 : 1;
}

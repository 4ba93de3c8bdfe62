/*
 * Times a start-up child from main to the first painted rows of one named item view. markMain
 * stores the process's start in g_mainMs, and the constructor and each step record a label with
 * the milliseconds since it. notify checks each paint after normal dispatch. When the painted
 * widget is the named view's viewport and its model has rows, report prints one tab-separated line
 * and ends the process.
 */
#include "bench/start/FirstPaint.h"

#include <QAbstractItemView>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tavro::bench {

namespace {

double g_mainMs = 0;

} // namespace

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds both become milliseconds: tv_sec 2 and tv_nsec 500000 give 2000.5.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void FirstPaintApplication::markMain()
{
    g_mainMs = monotonicMs();
}

FirstPaintApplication::FirstPaintApplication(int &argc, char **argv, QString viewName)
    : QApplication(argc, argv)
    , m_viewName(std::move(viewName))
{
    step("application");
}

void FirstPaintApplication::step(const char *name)
{
    m_steps.emplace_back(name, monotonicMs() - g_mainMs);
}

bool FirstPaintApplication::notify(QObject *receiver, QEvent *event)
{
    const bool handled = QApplication::notify(receiver, event);
    // Dispatch runs first, so the time is taken after the paint itself.
    if (event->type() != QEvent::Paint)
        return handled;
    auto *viewport = qobject_cast<QWidget *>(receiver);
    auto *view = viewport ? qobject_cast<QAbstractItemView *>(viewport->parentWidget()) : nullptr;
    // The viewport test skips paints of headers and other children, and rowCount > 0 skips paints
    // of an empty model.
    if (view && view->viewport() == viewport && view->objectName() == m_viewName && view->model()
        && view->model()->rowCount() > 0)
        report(viewport);
    return handled;
}

void FirstPaintApplication::report(QWidget *viewport)
{
    const double now = monotonicMs();
    auto *view = static_cast<QAbstractItemView *>(viewport->parentWidget());
    int painted = 0;
    // A row counts when its column-0 cell is valid and overlaps the viewport.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        if (cell.isValid() && cell.intersects(viewport->rect()))
            ++painted;
    }
    // A missing or unparsable variable gives 0, and the first field then prints 0.000.
    const double spawned = qEnvironmentVariable(kSpawnedAtVariable).toDouble();
    const QSize size = view->window()->size();
    std::printf("painted\t%.3f\t%.3f\t%d\t%dx%d",
                spawned > 0 ? now - spawned : 0.0,
                now - g_mainMs,
                painted,
                size.width(),
                size.height());
    // Steps print in the order they were recorded.
    for (const auto &[name, ms] : m_steps)
        std::printf("\t%s=%.3f", name, ms);
    std::printf("\n");
    std::fflush(stdout);
    // Ending here spares both sides their teardown, which no user waits for.
    std::_Exit(0);
}

} // namespace tavro::bench

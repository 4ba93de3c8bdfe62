#pragma once

#include <QApplication>
#include <QString>

#include <utility>
#include <vector>

namespace tavro::bench {

// Milliseconds on the monotonic clock, the same in every process of the machine.
double monotonicMs();

// A start-up child's application: it notes when each step of its start ended and, once the
// list view named viewName has painted rows for the first time, prints one line (the time
// since the driver spawned it, the time since main, the rows painted, the window's size,
// then each step) and ends the process at once. What happens after the first paint is not
// measured, on either side.
class FirstPaintApplication : public QApplication
{
public:
    FirstPaintApplication(int &argc, char **argv, QString viewName);

    // Called first thing in main: the times are counted from here.
    static void markMain();
    void step(const char *name);
    bool notify(QObject *receiver, QEvent *event) override;

private:
    void report(QWidget *viewport);

    QString m_viewName;
    std::vector<std::pair<const char *, double>> m_steps;
};

// The driver's spawn time, passed down in the environment.
inline constexpr char kSpawnedAtVariable[] = "TAVRO_BENCH_SPAWNED_MS";

} // namespace tavro::bench

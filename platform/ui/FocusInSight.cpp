#include "platform/ui/FocusInSight.h"

#include <QApplication>
#include <QScrollArea>

namespace tavro::ui {

namespace {
constexpr int Margin = 24; // room around the control, so its label shows too
}

FocusInSight::FocusInSight(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        focusMoved(now);
    });
}

void FocusInSight::focusMoved(QWidget *now)
{
    if (!now || !m_window || !m_window->isAncestorOf(now))
        return;
    // Every scrolled page around the control, the innermost first.
    for (QWidget *up = now->parentWidget(); up && up != m_window; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up);
            scroll && scroll->widget() && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now, Margin, Margin);
    }
}

} // namespace tavro::ui

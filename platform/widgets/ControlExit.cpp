#include "platform/widgets/ControlExit.h"

#include "platform/ui/ExceptionGuard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

namespace tavro::widgets {

namespace {

// Exits in progress. While one runs (its handler may open a message box), the focus
// moves it causes are no exits of other controls.
int s_running = 0;

struct RunningScope
{
    RunningScope() { ++s_running; }
    ~RunningScope() { --s_running; }
};

bool isWithin(const QWidget *widget, const QWidget *control)
{
    return widget && (widget == control || control->isAncestorOf(widget));
}

} // namespace

ControlExit::ControlExit(QWidget *control)
    : QObject(control)
{
    control->installEventFilter(this);
}

QWidget *ControlExit::control() const
{
    return static_cast<QWidget *>(parent());
}

void ControlExit::watch(QWidget *inner)
{
    inner->installEventFilter(this);
}

void ControlExit::detach()
{
    m_detached = true;
    onWrite = nullptr;
    m_handler = nullptr;
}

void ControlExit::leave()
{
    if (onWrite)
        onWrite();
    if (m_handler) {
        // A copy: the handler may replace itself.
        const ExitHandler handler = m_handler;
        handler();
    }
}

ControlExit *ControlExit::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *exit = w->findChild<ControlExit *>(QString(), Qt::FindDirectChildrenOnly))
            return exit;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool ControlExit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_detached)
        return false;
    if (event->type() == QEvent::FocusIn) {
        if (s_running == 0)
            m_entered = true;
        return false;
    }
    if (event->type() != QEvent::FocusOut)
        return false;
    switch (static_cast<QFocusEvent *>(event)->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return false; // still the window's focused control
    default:
        break;
    }
    if (!m_entered || s_running > 0 || isWithin(QApplication::focusWidget(), control()))
        return false;
    return focusLeft(static_cast<QWidget *>(watched));
}

bool ControlExit::focusLeft(QWidget *from)
{
    m_entered = false;
    RunningScope running;
    try {
        leave();
        return false;
    } catch (...) {
        // Back into the control before the error is shown, so that the control the
        // user was going to is never entered. The focus-out is swallowed: for the
        // control the focus never left.
        from->setFocus(Qt::OtherFocusReason);
        m_entered = true;
        if (auto *line = qobject_cast<QLineEdit *>(from))
            line->selectAll();
        ui::reportException(std::current_exception());
        return true;
    }
}

} // namespace tavro::widgets

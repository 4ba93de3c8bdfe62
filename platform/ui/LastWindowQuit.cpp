#include "platform/ui/LastWindowQuit.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace tavro::ui {

LastWindowQuit::LastWindowQuit(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

LastWindowQuit::~LastWindowQuit()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool LastWindowQuit::anyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
        const Qt::WindowType type = window->windowType();
        return window->isVisible() && type != Qt::Popup && type != Qt::ToolTip
               && type != Qt::Desktop;
    });
}

bool LastWindowQuit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
        if (auto *widget = qobject_cast<QWidget *>(watched); widget && widget->isWindow())
            checkLater();
    }
    return QObject::eventFilter(watched, event);
}

// Checked once the events of the closing have run: a window closed to open another (a
// dialog's owner shown again, the next window of a sequence) must not end the loop.
void LastWindowQuit::checkLater()
{
    if (m_checkQueued)
        return;
    m_checkQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_checkQueued = false;
        if (!anyWindowShown())
            QCoreApplication::quit();
    });
}

} // namespace tavro::ui

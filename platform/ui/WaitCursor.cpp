#include "platform/ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tavro::ui {

WaitCursor::WaitCursor()
{
    // Without a GUI application there is no cursor to change (data-layer tools).
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_active = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace tavro::ui

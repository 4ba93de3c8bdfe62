/*
 * Runs the waiting events once when an application object exists; without one, it does nothing.
 */
#include "platform/ui/Events.h"

#include <QCoreApplication>

namespace tavro::ui {

void processPendingEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace tavro::ui

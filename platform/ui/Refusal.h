#pragma once

#include "platform/ui/MessageService.h"

class QWidget;

namespace tavro::ui {

// Refuses what the user asked for: shows message in a box of the kind icon gives (None: a
// plain box), brings page to the front (with every tab page that holds it), puts the focus
// in focus, then ends the operation with the silent abort, the user having been told.
// page and focus may be null.
[[noreturn]] void refuse(const QString &message,
                         MessageIcon icon,
                         QWidget *page = nullptr,
                         QWidget *focus = nullptr);

// Selects, from the outside in, every tab page that holds widget, so that it is in front.
void bringToFront(QWidget *widget);

} // namespace tavro::ui

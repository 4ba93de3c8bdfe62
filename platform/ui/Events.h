#pragma once

namespace tavro::ui {

// Lets the window messages that are waiting run before the caller goes on (a form
// that has just been created paints and lays itself out before a long step).
void processPendingEvents();

} // namespace tavro::ui

#pragma once

#include <functional>

class QWidget;

// The system colours a form paints its edits in: the window colour for an edit that takes
// typing, the button face or the menu colour for one that does not.
enum class SystemColour { Window, ButtonFace, Menu };

void paintBackground(QWidget *control, SystemColour colour);

// Runs handler each time widget becomes visible: its window shown, or its page brought to
// the front.
void onShown(QWidget *widget, std::function<void()> handler);

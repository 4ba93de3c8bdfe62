/*
 * paintBackground sets an edit's Base colour, the colour an edit is filled with, from the
 * application palette. onShown hangs a ShowWatcher event filter on a widget, and the watcher calls
 * a guarded handler on each Show event of that widget.
 */
#include "framework/ControlColours.h"

#include "platform/ui/ExceptionGuard.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace {

class ShowWatcher : public QObject
{
public:
    ShowWatcher(QWidget *widget, std::function<void()> handler)
        : QObject(widget)
        , m_handler(tavro::ui::guarded(std::move(handler)))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning false lets the Show event still reach the widget.
        if (event->type() == QEvent::Show && watched == parent())
            m_handler();
        return false;
    }

private:
    std::function<void()> m_handler;
};

QPalette::ColorRole roleOf(SystemColour colour)
{
    // Menu falls through to the palette's Window role.
    switch (colour) {
    case SystemColour::Window:
        return QPalette::Base;
    case SystemColour::ButtonFace:
        return QPalette::Button;
    case SystemColour::Menu:
        break;
    }
    return QPalette::Window;
}

} // namespace

void paintBackground(QWidget *control, SystemColour colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(roleOf(colour)));
    control->setPalette(palette);
}

void onShown(QWidget *widget, std::function<void()> handler)
{
    // Not leaked: the watcher is a child of widget and is deleted with it.
    new ShowWatcher(widget, std::move(handler));
}

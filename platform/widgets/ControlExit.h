#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace tavro::widgets {

using ExitHandler = std::function<void()>;

// What happens when the focus leaves a control for another control of its window: the
// control writes its pending value, then its exit handler runs. When either throws,
// the focus goes back into the control and the error goes to the exception guard (the
// silent abort after the handler's own message shows nothing more). The focus leaving
// for another window (a message box, a menu) is no exit. Each input control owns one,
// as a child object.
class ControlExit : public QObject
{
    Q_OBJECT

public:
    explicit ControlExit(QWidget *control);

    QWidget *control() const;

    const ExitHandler &handler() const { return m_handler; }
    void setHandler(ExitHandler handler) { m_handler = std::move(handler); }

    // Set by data-aware controls: writes the pending value to the field.
    std::function<void()> onWrite;

    // Writes and runs the handler now, leaving the focus where it is; throws what they
    // throw. Saving from a toolbar button, which takes no focus, calls it for the
    // focused control.
    void leave();

    // Inner widgets that take the focus on the control's behalf (the buttons of a group).
    void watch(QWidget *inner);
    // The control is being destroyed: no more exits.
    void detach();

    // The exit of the control that widget is, or is part of; nullptr when none.
    static ControlExit *of(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool focusLeft(QWidget *from);

    ExitHandler m_handler;
    bool m_entered = false;
    bool m_detached = false;
};

// What every input control offers about its exit, through the ControlExit it owns: the
// handler run when the focus leaves it. The exit stops with the control's own parts,
// before its widget base destroys the children and moves the focus away.
class ExitHandling
{
public:
    const ExitHandler &exitHandler() const { return m_exit->handler(); }
    void setExitHandler(ExitHandler handler) { m_exit->setHandler(std::move(handler)); }
    // Writes the pending value and runs the handler now, as leaving the control does,
    // with the focus staying; throws what they throw.
    void runExitHandler() { m_exit->leave(); }
    ControlExit *controlExit() const { return m_exit; }

protected:
    explicit ExitHandling(QWidget *control)
        : m_exit(new ControlExit(control))
    {}
    ~ExitHandling() { m_exit->detach(); }

    ControlExit *m_exit; // a child of the control, which deletes it
};

} // namespace tavro::widgets

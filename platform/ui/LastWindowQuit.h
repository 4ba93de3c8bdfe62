#pragma once

#include <QObject>

namespace tavro::ui {

// Ends the application's event loop once none of its windows is left on screen.
// Qt's own quit on the last window closed ignores a window that has an owner (a window
// parented to a hidden owner widget, as a loaded module's are), so a host that runs its
// loop for such windows would never end. Watches every window's hide and close.
class LastWindowQuit : public QObject
{
    Q_OBJECT

public:
    explicit LastWindowQuit(QObject *parent = nullptr);
    ~LastWindowQuit() override;

    // Whether a window is on screen: a visible top-level widget other than a pop-up, a
    // tool tip or the desktop.
    static bool anyWindowShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkLater();

    bool m_checkQueued = false;
};

} // namespace tavro::ui

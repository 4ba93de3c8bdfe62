#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace tavro::ui {

// Keeps the control that takes the focus in sight: when it lies in a scrolled page of
// the window, the page scrolls to show it (a Tab onto a field below the fold).
class FocusInSight : public QObject
{
    Q_OBJECT

public:
    explicit FocusInSight(QWidget *window);

private:
    void focusMoved(QWidget *now);

    QPointer<QWidget> m_window;
};

} // namespace tavro::ui

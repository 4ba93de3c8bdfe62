#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Opens a framework window at a useful size and where the user left it. At the first
// show: the place and size saved for the window (its objectName) when they are still on
// a screen; else the designed size, grown so that the page in front shows whole without
// scrolling, within the screen's available area. The column widths, order and sort
// indicator of its named grids come back too. At every hide the window's place and size
// and its grids' columns are saved, per user, in the settings file. A window its caller
// sized before showing it keeps that size.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    explicit WindowPlacement(QWidget *window);

    // The size the window needs for its page in front to show whole, within the area.
    static QSize wholePageSize(QWidget *window, const QRect &available);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void firstShow();
    void save();

    QWidget *m_window;
    QSize m_designedSize;
    bool m_shown = false;
};

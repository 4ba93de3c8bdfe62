/*
 * One object per window, parented to it and filtering its events. The first Show restores the
 * columns of its named grids and then picks the geometry: the size a caller gave, else the saved
 * place, else the page grown to show whole. Each later Hide saves geometry and columns. m_shown
 * keeps the first-show work to one run and lets a hide before any show save nothing.
 */
#include "framework/WindowPlacement.h"

#include "platform/ui/WindowMemory.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

using tavro::ui::WindowMemory;

namespace {

// The grids whose columns are remembered: those with a name to keep them under.
QList<tavro::widgets::DataGrid *> namedGrids(QWidget *window)
{
    QList<tavro::widgets::DataGrid *> grids;
    for (auto *grid : window->findChildren<tavro::widgets::DataGrid *>()) {
        // An unnamed grid is skipped, as its key would be the window name and a slash, shared by
        // every unnamed grid.
        if (!grid->objectName().isEmpty())
            grids.append(grid);
    }
    return grids;
}

QString gridKey(const QWidget *window, const QWidget *grid)
{
    // For a window "F_X" and a grid "Grid1" the key is "F_X/Grid1".
    return window->objectName() + u'/' + grid->objectName();
}

} // namespace

WindowPlacement::WindowPlacement(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_designedSize(window->size())
{
    window->installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // A window embedded as a child is not a window, and then nothing is restored or saved.
    if (watched == m_window && m_window->isWindow()) {
        if (event->type() == QEvent::Show && !m_shown) {
            m_shown = true;
            firstShow();
        } else if (event->type() == QEvent::Hide && m_shown) {
            save();
        }
    }
    return QObject::eventFilter(watched, event);
}

QSize WindowPlacement::wholePageSize(QWidget *window, const QRect &available)
{
    if (QLayout *layout = window->layout())
        layout->activate();
    // The layout is applied and pending layout requests handled first, so the sizes measured below
    // are current.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QSize wanted = window->size();
    // Each scroll area in sight would have to grow by what its page lacks.
    for (const QScrollArea *scroll : window->findChildren<QScrollArea *>()) {
        if (!scroll->isVisibleTo(window) || !scroll->widget())
            continue;
        const QSize page = scroll->widget()->sizeHint().expandedTo(
            scroll->widget()->minimumSizeHint());
        const QSize shown = scroll->viewport()->size();
        // Negative gaps are clamped to zero, so a page smaller than its viewport never shrinks the
        // window. For a window of 800 by 600 whose page is 700 by 900 in a viewport of 680 by 500,
        // the gap is 20 by 400 and the wanted size 820 by 1000; across several areas the largest
        // growth in each direction wins.
        wanted = wanted.expandedTo(window->size() + (page - shown).expandedTo({0, 0}));
    }
    return wanted.boundedTo(available.size());
}

void WindowPlacement::firstShow()
{
    for (auto *grid : namedGrids(m_window))
        WindowMemory::restoreHeader(grid->horizontalHeader(), gridKey(m_window, grid));
    // Sized by its caller: neither the designed size nor that size grown to the layout's
    // minimum.
    const QSize automatic = m_designedSize.expandedTo(m_window->minimumSize());
    if (m_window->testAttribute(Qt::WA_Resized) && m_window->size() != automatic)
        return;
    if (WindowMemory::restoreGeometry(m_window, m_window->objectName()))
        return;
    const QScreen *display = m_window->screen();
    if (!display)
        return;
    const QRect available = display->availableGeometry();
    const QSize wanted = wholePageSize(m_window, available);
    // Nothing is moved when no scroll area needs more room.
    if (wanted == m_window->size())
        return;
    // Grown about its centre and kept inside the screen.
    QRect frame(QPoint(), wanted);
    frame.moveCenter(m_window->geometry().center());
    // For an area starting at 0 and 1920 wide (right 1919) and a width of 820, the left edge is
    // held between 0 and 1099, so a centred window would be pulled back onto the screen.
    frame.moveLeft(std::clamp(frame.left(), available.left(), available.right() - wanted.width()));
    frame.moveTop(std::clamp(frame.top(), available.top(), available.bottom() - wanted.height()));
    m_window->setGeometry(frame);
}

void WindowPlacement::save()
{
    // The window's place and size are saved first, then each named grid's header under the same
    // keys that firstShow reads.
    WindowMemory::saveGeometry(m_window, m_window->objectName());
    for (auto *grid : namedGrids(m_window))
        WindowMemory::saveHeader(grid->horizontalHeader(), gridKey(m_window, grid));
}

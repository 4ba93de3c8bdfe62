/*
 * Turns plain Enter presses into focus moves by the form's EnterVariant. applyEnterAdvance finds
 * the focused widget and does one of three things: it moves a grid's current column, lets a
 * multi-line text box keep the key, or walks the tab chain with focusNextControl. Its result tells
 * the caller whether to swallow the key.
 */
#include "platform/ui/EnterAdvance.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace tavro::ui {

namespace {

bool isEnter(const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Ctrl and Alt combinations are commands of their own (Alt+Enter alters a record).
    const auto mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    return mods == Qt::NoModifier;
}

// The grid a focused widget belongs to: the grid itself or a cell editor inside it.
QTableView *gridOf(QWidget *widget, const QWidget *form)
{
    // The climb stops at the form or at a window boundary, so a widget in a separate window never
    // maps to a grid behind it.
    for (QWidget *w = widget; w && w != form; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<QTableView *>(w))
            return grid;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool isMultiLine(const QWidget *widget)
{
    return qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

bool canTakeTabFocus(const QWidget *form, const QWidget *w)
{
    // A widget qualifies only if it accepts Tab focus, has no focus proxy, is enabled, and is
    // visible within the form and inside it.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled()
           && w->isVisibleTo(form) && form->isAncestorOf(w);
}

} // namespace

bool focusNextControl(QWidget *form, QWidget *from)
{
    // When from lies outside the form, the walk starts at the form itself.
    QWidget *start = (from && form->isAncestorOf(from)) ? from : form;
    // The loop ends when it comes back to start, so the focus chain is walked at most once around.
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (canTakeTabFocus(form, w)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

bool selectNextColumn(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    const QModelIndex current = grid->currentIndex();
    if (!model || !current.isValid())
        return false;
    const int columns = model->columnCount(grid->rootIndex());
    const QHeaderView *header = grid->horizontalHeader();
    // Walk in the order the user sees, skipping hidden columns.
    const int from = header->visualIndex(current.column());
    // This walks visual positions. With four columns and the current cell at visual 3, step 1
    // gives (3+1)%4 = 0 and wraps to the first. If every other column is hidden, the last step
    // comes back to the current one.
    for (int step = 1; step <= columns; ++step) {
        const int logical = header->logicalIndex((from + step) % columns);
        // logicalIndex gives -1 for a position with no column, so that case is skipped.
        if (logical >= 0 && !grid->isColumnHidden(logical)) {
            grid->setCurrentIndex(model->index(current.row(), logical, grid->rootIndex()));
            return true;
        }
    }
    return false;
}

bool applyEnterAdvance(QWidget *form, QKeyEvent *event, EnterVariant variant)
{
    if (!form || !event || !isEnter(event))
        return false;
    QWidget *focus = QApplication::focusWidget();
    const bool focusInForm = focus && (focus == form || form->isAncestorOf(focus));

    if (variant == EnterVariant::ListForm) {
        // ListForm swallows the key even when no control takes the focus.
        focusNextControl(form, focusInForm ? focus : nullptr);
        return true;
    }
    if (focusInForm) {
        if (QTableView *grid = gridOf(focus, form)) {
            selectNextColumn(grid);
            // The key goes on to the grid after the column moves.
            return false;
        }
        // A FilterDialog with a multi-line box falls through to move the focus.
        if (isMultiLine(focus) && variant == EnterVariant::RecordForm)
            return false;
    }
    if (variant == EnterVariant::FilterDialog) {
        if (focusInForm) {
            try {
                focusNextControl(form, focus);
            } catch (...) {
                // The dialog goes on where it was.
            }
        }
        return true;
    }
    // RecordForm with the focus outside the form starts the walk from the form.
    focusNextControl(form, focusInForm ? focus : nullptr);
    return true;
}

} // namespace tavro::ui

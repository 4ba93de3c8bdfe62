#pragma once

class QKeyEvent;
class QTableView;
class QWidget;

namespace tavro::ui {

// How a form base turns the Enter key into a move to the next field.
enum class EnterVariant {
    // Enter anywhere moves the focus to the next control and is swallowed.
    ListForm,
    // In a grid the selected column moves right (wrapping) and the key goes on to the
    // grid; in a multi-line text box the key goes on (new line); elsewhere the focus
    // moves to the next control and the key is swallowed.
    RecordForm,
    // As RecordForm, except that a multi-line text box also moves the focus on; with
    // no focused control nothing happens, and a failure while moving is ignored.
    FilterDialog,
};

// Applies the rule to a key press that form sees before its controls. True when the
// key was swallowed; false when it must go on to the control (keys other than Enter
// always go on).
bool applyEnterAdvance(QWidget *form, QKeyEvent *event, EnterVariant variant);

// Focuses the next control of form in tab order after from (the first one when from
// is null), wrapping; false when there is none.
bool focusNextControl(QWidget *form, QWidget *from);

// Moves a grid's current cell one visible column to the right, from the last back to
// the first, keeping its row; false when the grid has no current row.
bool selectNextColumn(QTableView *grid);

} // namespace tavro::ui

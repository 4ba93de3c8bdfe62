#pragma once

#include <QList>

class QObject;
class QWidget;

namespace tavro::widgets {

// The kinds of input control this layer offers, for routines that act by kind (making
// a container's controls editable or read-only). Cx kinds are the grid pack's editors.
enum class ControlKind {
    Other,
    Edit,
    DBEdit,
    Memo,
    DBMemo,
    DBDateEdit,
    DBCheckBox,
    DBComboBox,
    DBLookupComboBox,
    RadioGroup,
    DBRadioGroup,
    DBImage,
    DBText,
    CxDateEdit,
    CxDBDateEdit,
    CxDBCalcEdit,
    CxDBMaskEdit,
    CxDBMemo,
    CxRadioGroup,
    CxDBRadioGroup,
};

// The kind when the object's class is exactly one of this layer's; a class derived
// from one of them (in a form) gives Other.
ControlKind exactKind(const QObject *object);

// The kind of this layer's class the object is or derives from; Other when none.
ControlKind kindOf(const QObject *object);

// The basic text-edit family, derived classes included: plain and data-aware edits,
// memos and data-aware memos, data-aware date edits. The grid pack's editors are not
// of it.
bool isTextEditKind(const QObject *object);

// The controls a container holds, as a form designer sees them: a page control's
// pages, a scroll area's content, a plain radio group's buttons, a panel's children;
// the inner parts of edits, grids, combo boxes, tab bars and the grid pack's radio
// groups are none.
QList<QWidget *> childControls(const QWidget *container);

} // namespace tavro::widgets

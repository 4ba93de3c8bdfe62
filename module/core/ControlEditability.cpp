// SetControlesEditaveis and SetControleEditavel: make a form's input controls editable or
// read-only by kind.

#include "module/core/DataRoutines.h"

#include "platform/widgets/ControlKinds.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

using tavro::widgets::ControlKind;

namespace {

// When editable, these editors go back to their style's palette instead of a white background;
// when read-only, their palette is left untouched.
bool isGridPackEditor(ControlKind kind)
{
    return kind == ControlKind::CxDateEdit || kind == ControlKind::CxDBDateEdit
           || kind == ControlKind::CxDBCalcEdit || kind == ControlKind::CxDBMemo;
}

// Sets both the Base and the Window role, so the colour applies whichever of the two the control
// paints as its background.
void setBackground(QWidget *control, const QColor &color)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, color);
    palette.setColor(QPalette::Window, color);
    control->setPalette(palette);
}

} // namespace

void SetControleEditavel(QWidget *Control, bool Editavel)
{
    // Matched on the exact kind, so the switch below lets through only these eleven kinds.
    const ControlKind kind = tavro::widgets::exactKind(Control);
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::DBEdit:
    case ControlKind::Memo:
    case ControlKind::DBMemo:
    case ControlKind::CxDateEdit:
    case ControlKind::CxDBDateEdit:
    case ControlKind::DBLookupComboBox:
    case ControlKind::DBDateEdit:
    case ControlKind::CxDBCalcEdit:
    case ControlKind::DBComboBox:
    case ControlKind::CxDBMemo:
        break;
    default:
        return; // a kind derived from one of these is left as it is
    }
    // CxDBMemo alone keeps its enabled state and focus policy in both directions; only its
    // readOnly property changes, plus its palette when it becomes editable.
    const bool cxMemo = kind == ControlKind::CxDBMemo;
    // Set through the property system; on a kind without a readOnly property this only adds a
    // dynamic property.
    Control->setProperty("readOnly", !Editavel);
    if (Editavel) {
        if (!cxMemo) {
            Control->setEnabled(true);
            Control->setFocusPolicy(Qt::StrongFocus);
        }
        if (isGridPackEditor(kind))
            Control->setPalette(QPalette()); // the colour of its style
        else
            setBackground(Control, Qt::white);
        return;
    }
    // Memos keep their tab stop, so a long text can still be scrolled and read.
    const bool memo = kind == ControlKind::Memo || kind == ControlKind::DBMemo;
    if (!cxMemo)
        Control->setFocusPolicy(memo ? Qt::StrongFocus : Qt::ClickFocus);
    if (!isGridPackEditor(kind))
        setBackground(Control, QApplication::palette().color(QPalette::Window));
}

// Walks the container's child controls; a null container is ignored.
void SetControlesEditaveis(QWidget *Container, bool Editavel)
{
    if (!Container)
        return;
    for (QWidget *child : tavro::widgets::childControls(Container)) {
        // A child holding more than one control is treated as a container and walked recursively
        // instead of being set itself; a child with one or none is handled by its own kind.
        if (tavro::widgets::childControls(child).size() > 1) {
            SetControlesEditaveis(child, Editavel);
            continue;
        }
        const ControlKind kind = tavro::widgets::kindOf(child);
        // Text edits and the date, calc and lookup editors go through SetControleEditavel, which
        // still filters again by exact kind.
        if (tavro::widgets::isTextEditKind(child) || kind == ControlKind::CxDateEdit
            || kind == ControlKind::CxDBDateEdit || kind == ControlKind::CxDBCalcEdit
            || kind == ControlKind::DBLookupComboBox || kind == ControlKind::DBComboBox) {
            SetControleEditavel(child, Editavel);
        } else if (qobject_cast<QPushButton *>(child) || qobject_cast<QToolButton *>(child)
                   || qobject_cast<QCheckBox *>(child) || kind == ControlKind::RadioGroup
                   || kind == ControlKind::DBCheckBox || kind == ControlKind::CxRadioGroup) {
            // Buttons, check boxes and radio groups are switched by enabling and disabling instead
            // of by a read-only flag.
            child->setEnabled(Editavel);
        } else if (kind == ControlKind::CxDBRadioGroup) {
            // CxDBRadioGroup is made read-only rather than disabled; any other kind is left
            // untouched.
            child->setProperty("readOnly", !Editavel);
        }
    }
}

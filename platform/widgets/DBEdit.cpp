/*
 * Takes the edit mask from the bound field, or an empty mask when there is no field.
 */
#include "platform/widgets/DBEdit.h"

#include "platform/db/Field.h"

namespace tavro::widgets {

DBEdit::DBEdit(QWidget *parent)
    : DataLineEdit(parent)
{}

EditMask DBEdit::currentMask() const
{
    const db::Field *f = field();
    return f ? EditMask(f->editMask()) : EditMask();
}

} // namespace tavro::widgets

/*
 * Binds a combo box of fixed texts to a field, choosing the item whose text equals the field's
 * text.
 */
#include "platform/widgets/DBComboBox.h"

#include "platform/widgets/FieldLink.h"

#include "platform/db/Field.h"

namespace tavro::widgets {

DBComboBox::DBComboBox(QWidget *parent)
    : ComboBoxBase(parent)
{}

void DBComboBox::setItems(const QStringList &items)
{
    clear();
    addItems(items);
    load();
}

void DBComboBox::load()
{
    const db::Field *f = field();
    // findText gives -1 for text not in the list, so nothing is chosen.
    setCurrentIndex(f && !f->isNull() ? findText(f->asString()) : -1);
}

void DBComboBox::writeItem(db::Field &field, int index)
{
    field.setAsString(itemText(index));
}

} // namespace tavro::widgets

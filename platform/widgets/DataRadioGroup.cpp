/*
 * Binds a radio group to a field: the link's load callback chooses the item whose value matches
 * the field, or the default value's item when the field is null, and a click starts editing and
 * writes that item's value at once. Changing the values or the default reloads through reset().
 */
#include "platform/widgets/DataRadioGroup.h"

#include "platform/widgets/FieldLink.h"

#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"

namespace tavro::widgets::detail {

DataRadioGroup::DataRadioGroup(QWidget *parent)
    : RadioGroupBase(parent)
    , DataBound(this)
{
    m_link->onLoad = [this] { load(); };
}

void DataRadioGroup::setValues(const QStringList &values)
{
    m_values = values;
    m_link->reset();
}

void DataRadioGroup::setDefaultValue(const QString &value)
{
    m_defaultValue = value;
    m_link->reset();
}

QString DataRadioGroup::itemValue(int index) const
{
    if (index < 0 || index >= items().size())
        return {};
    // Values may be fewer than items: with values {"A"} and captions {"One","Two"}, item 0 gives
    // "A" and item 1 gives its caption "Two".
    return index < m_values.size() ? m_values.at(index) : items().at(index);
}

void DataRadioGroup::load()
{
    const db::Field *f = field();
    int chosen = -1;
    if (f && (!f->isNull() || !m_defaultValue.isEmpty())) {
        const QString value = f->isNull() ? m_defaultValue : f->asString();
        for (int i = 0; i < items().size() && chosen < 0; ++i) {
            if (itemValue(i) == value)
                chosen = i;
        }
    }
    setItemIndex(chosen);
}

bool DataRadioGroup::userChose(int index)
{
    bool written = false;
    ui::runGuarded([&] {
        if (!m_link->edit())
            return;
        // edit() returns true only when canModify() found a field, so field() is not null here.
        field()->setAsString(itemValue(index));
        written = true;
    });
    return written;
}

} // namespace tavro::widgets::detail

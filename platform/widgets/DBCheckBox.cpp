/*
 * Keeps a check box in step with one text field. load() sets the check from the field's text, and
 * a click writes the checked or unchecked value through the field link.
 */
#include "platform/widgets/DBCheckBox.h"

#include "platform/widgets/FieldLink.h"

#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"

namespace tavro::widgets {

DBCheckBox::DBCheckBox(QWidget *parent)
    : QCheckBox(parent)
    , DataBound(this)
    , ExitHandling(this)
{
    m_link->onLoad = [this] { load(); };
}

void DBCheckBox::setValueChecked(const QString &value)
{
    // Changing what counts as checked changes how the current value reads, so the link is reset to
    // judge the box again.
    m_checked = value;
    m_link->reset();
}

void DBCheckBox::setValueUnchecked(const QString &value)
{
    m_unchecked = value;
    m_link->reset();
}

void DBCheckBox::load()
{
    const db::Field *f = field();
    // With the checked value "1", a field holding "1" checks the box. With "y", a field holding
    // "Y" checks it too. A null field or an unbound one leaves it unchecked.
    const bool on = f && !f->isNull() && f->asString().compare(m_checked, Qt::CaseInsensitive) == 0;
    setChecked(on);
}

void DBCheckBox::nextCheckState()
{
    if (m_readOnly)
        return;
    ui::runGuarded([this] {
        // When the data set cannot go into edit, the click changes nothing.
        if (!m_link->edit())
            return;
        // Worked out before writing, because the write may already reload the box through the
        // link.
        const bool on = !isChecked();
        field()->setAsString(on ? m_checked : m_unchecked);
        // Writing shows the value through load(); a value the field refuses leaves the
        // box as it was.
        setChecked(on);
    });
}

} // namespace tavro::widgets

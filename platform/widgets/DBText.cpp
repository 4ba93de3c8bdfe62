/*
 * Shows the bound field's display text in a label each time the link loads, and shows nothing when
 * there is no field.
 */
#include "platform/widgets/DBText.h"

#include "platform/widgets/FieldLink.h"

#include "platform/db/Field.h"

namespace tavro::widgets {

DBText::DBText(QWidget *parent)
    : QLabel(parent)
    , DataBound(this)
{
    m_link->onLoad = [this] {
        const db::Field *f = field();
        setText(f ? f->displayText() : QString());
    };
}

} // namespace tavro::widgets

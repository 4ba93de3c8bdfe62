#include "platform/widgets/DBText.h"

#include "platform/widgets/FieldLink.h"

#include "platform/db/Field.h"

namespace tavro::widgets {

DBText::DBText(QWidget *parent)
    : QLabel(parent)
    , DataBound(new FieldLink(this))
{
    m_link->onLoad = [this] {
        const db::Field *f = field();
        setText(f ? f->displayText() : QString());
    };
}

DBText::~DBText()
{
    m_link->onLoad = nullptr;
}

} // namespace tavro::widgets

/*
 * Unbound date edit that shares the data-aware date edit's mask and conversions: the shown text
 * goes through the mask to its stored form and back.
 */
#include "platform/widgets/CxDateEdit.h"

#include "platform/widgets/DataDateEdit.h"

namespace tavro::widgets {

CxDateEdit::CxDateEdit(QWidget *parent)
    : LineEditBase(parent)
{
    setInputMask(detail::dateMask().inputMask());
}

QDateTime CxDateEdit::date() const
{
    const QString stored = detail::dateMask().fieldText(displayText());
    return stored.isEmpty() ? QDateTime() : detail::dateFromText(stored);
}

void CxDateEdit::setDate(const QDateTime &date)
{
    setText(detail::dateMask().shownText(detail::dateText(date)));
}

} // namespace tavro::widgets

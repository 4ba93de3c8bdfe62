/*
 * Builds date edits on the masked line edit. The mask is fixed to a dd/mm/yyyy pattern, and the
 * field's date is written in that format. Typed text is parsed back into a date at midnight.
 */
#include "platform/widgets/DataDateEdit.h"

#include "platform/core/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/Formats.h"

namespace tavro::widgets::detail {

EditMask dateMask()
{
    return EditMask(QStringLiteral("00/00/0000;1;_"));
}

QString dateText(const QDateTime &date)
{
    return date.isValid() ? db::formatDateTime(QStringLiteral("dd/mm/yyyy"), date) : QString();
}

QDateTime dateFromText(const QString &text)
{
    const QDateTime date = db::parseDate(text, QStringLiteral("dd/mm/yyyy"));
    if (!date.isValid())
        throw Error(QStringLiteral("'%1' não é uma data válida").arg(text));
    // Any time part is dropped, so the stored value is always the date at 00:00.
    return QDateTime(date.date(), QTime(0, 0));
}

DataDateEdit::DataDateEdit(QWidget *parent)
    : DataLineEdit(parent)
{}

EditMask DataDateEdit::currentMask() const
{
    return dateMask();
}

QString DataDateEdit::textFor(const db::Field &field, bool) const
{
    // The editing flag is ignored, so focused and unfocused text look the same.
    return dateText(field.asDateTime());
}

void DataDateEdit::writeText(db::Field &field, const QString &text)
{
    // Empty text stores null instead of failing to parse as a date.
    if (text.isEmpty())
        field.clear();
    else
        field.setValue(dateFromText(text));
}

} // namespace tavro::widgets::detail

#include "platform/widgets/CxDBCalcEdit.h"

#include "platform/db/Field.h"
#include "platform/db/FieldType.h"

namespace tavro::widgets {

CxDBCalcEdit::CxDBCalcEdit(QWidget *parent)
    : DataLineEdit(parent)
{
    setFollowsFieldAlignment(false);
    setAlignment(Qt::AlignRight);
}

void CxDBCalcEdit::writeText(db::Field &field, const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        field.clear();
        return;
    }
    // Checked as a number whatever the field's type, so a text column gets digits only.
    const double number = db::coerce(trimmed, db::FieldType::Float).toDouble();
    field.setValue(number);
}

} // namespace tavro::widgets

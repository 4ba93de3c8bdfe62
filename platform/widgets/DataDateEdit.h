#pragma once

#include "platform/widgets/DataLineEdit.h"

namespace tavro::widgets::detail {

// A date typed as dd/mm/yyyy into a masked edit and stored without time; empty is null.
class DataDateEdit : public DataLineEdit
{
    Q_OBJECT

protected:
    explicit DataDateEdit(QWidget *parent);

    EditMask currentMask() const override;
    QString textFor(const db::Field &field, bool editing) const override;
    void writeText(db::Field &field, const QString &text) override;
};

// The date mask and the date written and read in the module's short date format.
EditMask dateMask();
QString dateText(const QDateTime &date);
QDateTime dateFromText(const QString &text); // throws tavro::Error when no date

} // namespace tavro::widgets::detail

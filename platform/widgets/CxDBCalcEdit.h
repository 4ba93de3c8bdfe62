#pragma once

#include "platform/widgets/DataLineEdit.h"

namespace tavro::widgets {

// The grid pack's data-aware calculator edit: a number, typed with the decimal comma,
// right-aligned; anything else is refused when leaving it.
class CxDBCalcEdit : public detail::DataLineEdit
{
    Q_OBJECT

public:
    explicit CxDBCalcEdit(QWidget *parent = nullptr);

protected:
    void writeText(db::Field &field, const QString &text) override;
};

} // namespace tavro::widgets

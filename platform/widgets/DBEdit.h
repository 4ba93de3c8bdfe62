#pragma once

#include "platform/widgets/DataLineEdit.h"

namespace tavro::widgets {

// The data-aware edit box. It takes the edit mask of its field ("00000\-000;1;_"), so
// a mask set on the field shows here at the next change of row or state.
class DBEdit : public detail::DataLineEdit
{
    Q_OBJECT

public:
    explicit DBEdit(QWidget *parent = nullptr);

protected:
    EditMask currentMask() const override;
};

} // namespace tavro::widgets

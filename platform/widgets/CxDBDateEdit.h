#pragma once

#include "platform/widgets/DataDateEdit.h"

namespace tavro::widgets {

// The grid pack's data-aware date edit.
class CxDBDateEdit : public detail::DataDateEdit
{
    Q_OBJECT

public:
    explicit CxDBDateEdit(QWidget *parent = nullptr)
        : DataDateEdit(parent)
    {}
};

} // namespace tavro::widgets

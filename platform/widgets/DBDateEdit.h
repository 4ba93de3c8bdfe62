#pragma once

#include "platform/widgets/DataDateEdit.h"

namespace tavro::widgets {

// The data-aware date edit of the basic edit family.
class DBDateEdit : public detail::DataDateEdit
{
    Q_OBJECT

public:
    explicit DBDateEdit(QWidget *parent = nullptr)
        : DataDateEdit(parent)
    {}
};

} // namespace tavro::widgets

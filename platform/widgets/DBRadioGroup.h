#pragma once

#include "platform/widgets/DataRadioGroup.h"

namespace tavro::widgets {

// The data-aware radio group.
class DBRadioGroup : public detail::DataRadioGroup
{
    Q_OBJECT

public:
    explicit DBRadioGroup(QWidget *parent = nullptr)
        : DataRadioGroup(parent)
    {}
};

} // namespace tavro::widgets

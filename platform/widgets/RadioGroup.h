#pragma once

#include "platform/widgets/RadioGroupBase.h"

namespace tavro::widgets {

// The plain radio group, bound to nothing.
class RadioGroup : public detail::RadioGroupBase
{
    Q_OBJECT

public:
    explicit RadioGroup(QWidget *parent = nullptr)
        : RadioGroupBase(parent)
    {}
};

} // namespace tavro::widgets

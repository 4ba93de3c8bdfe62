#pragma once

#include "platform/widgets/RadioGroupBase.h"

namespace tavro::widgets {

// The grid pack's radio group, bound to nothing.
class CxRadioGroup : public detail::RadioGroupBase
{
    Q_OBJECT

public:
    explicit CxRadioGroup(QWidget *parent = nullptr)
        : RadioGroupBase(parent)
    {}
};

} // namespace tavro::widgets

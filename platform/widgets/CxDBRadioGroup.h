#pragma once

#include "platform/widgets/DataRadioGroup.h"

namespace tavro::widgets {

// The grid pack's data-aware radio group.
class CxDBRadioGroup : public detail::DataRadioGroup
{
    Q_OBJECT

public:
    explicit CxDBRadioGroup(QWidget *parent = nullptr)
        : DataRadioGroup(parent)
    {}
};

} // namespace tavro::widgets

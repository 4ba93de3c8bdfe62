#pragma once

#include "platform/widgets/LineEditBase.h"

namespace tavro::widgets {

// The plain edit box, bound to nothing.
class Edit : public detail::LineEditBase
{
    Q_OBJECT

public:
    explicit Edit(QWidget *parent = nullptr)
        : LineEditBase(parent)
    {}
};

} // namespace tavro::widgets

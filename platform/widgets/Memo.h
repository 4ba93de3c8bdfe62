#pragma once

#include "platform/widgets/MemoBase.h"

namespace tavro::widgets {

// The plain multi-line text box, bound to nothing.
class Memo : public detail::MemoBase
{
    Q_OBJECT

public:
    explicit Memo(QWidget *parent = nullptr)
        : MemoBase(parent)
    {}
};

} // namespace tavro::widgets

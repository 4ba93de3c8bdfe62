#pragma once

#include "platform/widgets/DataMemo.h"

namespace tavro::widgets {

// The data-aware multi-line text box.
class DBMemo : public detail::DataMemo
{
    Q_OBJECT

public:
    explicit DBMemo(QWidget *parent = nullptr)
        : DataMemo(parent)
    {}
};

} // namespace tavro::widgets

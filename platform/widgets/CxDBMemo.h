#pragma once

#include "platform/widgets/DataMemo.h"

namespace tavro::widgets {

// The grid pack's data-aware multi-line text box.
class CxDBMemo : public detail::DataMemo
{
    Q_OBJECT

public:
    explicit CxDBMemo(QWidget *parent = nullptr)
        : DataMemo(parent)
    {}
};

} // namespace tavro::widgets

#pragma once

#include "platform/widgets/ControlExit.h"

#include <QPlainTextEdit>

namespace tavro::widgets::detail {

// What every multi-line text box of this layer shares: the exit on leaving it, and Tab
// moving the focus on rather than typing a tab.
class MemoBase : public QPlainTextEdit, public ExitHandling
{
    Q_OBJECT

protected:
    explicit MemoBase(QWidget *parent);
};

} // namespace tavro::widgets::detail

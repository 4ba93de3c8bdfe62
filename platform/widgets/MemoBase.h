#pragma once

#include "platform/widgets/ControlExit.h"

#include <QPlainTextEdit>

namespace tavro::widgets::detail {

// What every multi-line text box of this layer shares: the exit on leaving it, and Tab
// moving the focus on rather than typing a tab.
class MemoBase : public QPlainTextEdit
{
    Q_OBJECT

public:
    ~MemoBase() override;

    const ExitHandler &exitHandler() const { return m_exit->handler(); }
    void setExitHandler(ExitHandler handler) { m_exit->setHandler(std::move(handler)); }
    ControlExit *controlExit() const { return m_exit; }

protected:
    explicit MemoBase(QWidget *parent);

private:
    ControlExit *m_exit;
};

} // namespace tavro::widgets::detail

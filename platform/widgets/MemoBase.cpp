#include "platform/widgets/MemoBase.h"

namespace tavro::widgets::detail {

MemoBase::MemoBase(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_exit(new ControlExit(this))
{
    setTabChangesFocus(true);
}

MemoBase::~MemoBase()
{
    m_exit->detach();
}

} // namespace tavro::widgets::detail

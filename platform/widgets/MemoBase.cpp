/*
 * Base for multi-line edits, where Tab moves focus instead of typing.
 */
#include "platform/widgets/MemoBase.h"

namespace tavro::widgets::detail {

MemoBase::MemoBase(QWidget *parent)
    : QPlainTextEdit(parent)
    , ExitHandling(this)
{
    setTabChangesFocus(true);
}

} // namespace tavro::widgets::detail

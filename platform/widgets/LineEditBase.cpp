/*
 * Base for single-line edits: applies the chosen letter case to what the user types, then hands
 * the change to subclasses through userEdited.
 */
#include "platform/widgets/LineEditBase.h"

namespace tavro::widgets::detail {

LineEditBase::LineEditBase(QWidget *parent)
    : QLineEdit(parent)
    , ExitHandling(this)
{
    // textEdited fires only for user edits, so the setText below does not call this again.
    connect(this, &QLineEdit::textEdited, this, &LineEditBase::textTyped);
}

void LineEditBase::textTyped(const QString &text)
{
    if (m_charCase != CharCase::Normal) {
        const QString cased = m_charCase == CharCase::Upper ? text.toUpper() : text.toLower();
        if (cased != text) {
            // setText moves the cursor to the end; the saved position puts it back where the user
            // was typing.
            const int cursor = cursorPosition();
            setText(cased);
            setCursorPosition(cursor);
        }
    }
    userEdited();
}

} // namespace tavro::widgets::detail

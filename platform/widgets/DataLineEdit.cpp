/*
 * Binds a masked line edit to a field through the field link. load() shows the edit text while
 * focused on a modifiable field or under a mask, and the display text otherwise. userEdited() puts
 * the data set into edit and marks the link modified, and write() sends the text back when the
 * link asks. Leaving the control through its exit handling updates the record. Gaining or losing
 * focus reloads an unmodified field, so its text switches between its edit and display forms.
 */
#include "platform/widgets/DataLineEdit.h"

#include "platform/widgets/CellText.h"
#include "platform/widgets/FieldLink.h"

#include "platform/core/Errors.h"
#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"

#include <QFocusEvent>

namespace tavro::widgets::detail {

DataLineEdit::DataLineEdit(QWidget *parent)
    : LineEditBase(parent)
    , DataBound(this)
{
    m_link->onLoad = [this] { load(); };
    m_link->onWrite = [this] { write(); };
    controlExit()->onWrite = [this] { m_link->updateRecord(); };
}

void DataLineEdit::reload()
{
    m_link->reset();
}

QString DataLineEdit::textFor(const db::Field &field, bool editing) const
{
    return editing ? field.editText() : field.displayText();
}

void DataLineEdit::writeText(db::Field &field, const QString &text)
{
    if (text.isEmpty())
        field.clear();
    else
        field.setAsString(text);
}

void DataLineEdit::load()
{
    const db::Field *f = field();
    const EditMask mask = currentMask();
    // The input mask is replaced only when it differs, such as after the field's mask has changed.
    if (mask.inputMask() != m_mask.inputMask()) {
        m_mask = mask;
        setInputMask(mask.inputMask());
    }
    QString text;
    if (f) {
        text = textFor(*f, (m_focused && m_link->canModify()) || !m_mask.isEmpty());
        if (m_followAlignment)
            setAlignment(m_mask.isEmpty() ? defaultAlignment(f->dataType()) : Qt::AlignLeft);
    }
    // Under a mask, the field text is turned into the mask's shown form before it is set.
    setText(m_mask.isEmpty() ? text : m_mask.shownText(text));
}

void DataLineEdit::write()
{
    db::Field *f = field();
    if (!f)
        return;
    if (m_mask.isEmpty()) {
        writeText(*f, text());
        return;
    }
    const QString shown = displayText();
    // Incomplete masked text throws, and the field keeps its old value.
    if (!m_mask.isComplete(shown))
        throw Error(QStringLiteral("Valor de entrada inválido. "
                                   "Use a tecla Esc para abandonar as alterações."));
    // The mask's characters are taken out before the text reaches the field.
    writeText(*f, m_mask.fieldText(shown));
}

void DataLineEdit::userEdited()
{
    // Text set by load() is not a user edit.
    if (m_link->isLoading())
        return;
    bool editing = false;
    try {
        editing = m_link->edit();
    } catch (...) {
        m_link->reset();
        ui::reportException(std::current_exception());
        return;
    }
    if (!editing) {
        m_link->reset(); // the data set cannot be edited: the text goes back
        return;
    }
    m_link->setModified();
}

void DataLineEdit::focusInEvent(QFocusEvent *event)
{
    // Focus arriving while already marked focused does not reload the text, so typing in progress
    // is kept.
    if (!m_focused) {
        m_focused = true;
        if (!m_link->isModified())
            m_link->reset(); // the edit text, without the display format
    }
    LineEditBase::focusInEvent(event);
}

void DataLineEdit::focusOutEvent(QFocusEvent *event)
{
    LineEditBase::focusOutEvent(event);
    // Focus lost to another window or to a pop-up keeps the edit form and the focused state.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    m_focused = false;
    // A modified field keeps its typed text until it is written or abandoned.
    if (!m_link->isModified())
        m_link->reset();
}

} // namespace tavro::widgets::detail

/*
 * Binds a multi-line text box to a field through its FieldLink: the link's load callback fills the
 * box with the field's value, its write callback stores the text back, and the control's exit
 * write asks the link to write any pending change. The first keystroke after a load puts the data
 * set into edit and marks the change pending.
 */
#include "platform/widgets/DataMemo.h"

#include "platform/widgets/FieldLink.h"

#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"

namespace tavro::widgets::detail {

DataMemo::DataMemo(QWidget *parent)
    : MemoBase(parent)
    , DataBound(this)
{
    m_link->onLoad = [this] { load(); };
    m_link->onWrite = [this] { write(); };
    controlExit()->onWrite = [this] { m_link->updateRecord(); };
    connect(this, &QPlainTextEdit::textChanged, this, &DataMemo::textTyped);
}

DataMemo::~DataMemo()
{
    // The text box's own teardown may still announce a text change: not one to handle.
    disconnect(this, &QPlainTextEdit::textChanged, this, &DataMemo::textTyped);
}

void DataMemo::load()
{
    const db::Field *f = field();
    setPlainText(f ? f->value().toString() : QString());
}

void DataMemo::write()
{
    if (db::Field *f = field()) {
        const QString text = toPlainText();
        if (text.isEmpty())
            f->clear();
        else
            f->setAsString(text);
    }
}

void DataMemo::textTyped()
{
    // Text set by load() arrives while the link is loading and is not the user's, and once a
    // change is pending the edit has already begun. When edit() throws or the data set cannot be
    // edited, reset reloads the field's value over the typed text.
    if (m_link->isLoading() || m_link->isModified())
        return;
    bool editing = false;
    try {
        editing = m_link->edit();
    } catch (...) {
        m_link->reset();
        ui::reportException(std::current_exception());
        return;
    }
    if (editing)
        m_link->setModified();
    else
        m_link->reset();
}

} // namespace tavro::widgets::detail

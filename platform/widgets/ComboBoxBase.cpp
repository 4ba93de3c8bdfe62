/*
 * Shared base of the data-aware combo boxes. The field link's load hook calls the subclass's load.
 * A user pick goes through picked, which puts the record into edit and lets the subclass write the
 * item. Read-only mode blocks the popup, the wheel and most keys.
 */
#include "platform/widgets/ComboBoxBase.h"

#include "platform/widgets/FieldLink.h"

#include "platform/core/Errors.h"
#include "platform/ui/ExceptionGuard.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace tavro::widgets::detail {

ComboBoxBase::ComboBoxBase(QWidget *parent)
    : QComboBox(parent)
    , DataBound(this)
    , ExitHandling(this)
{
    m_link->onLoad = [this] { load(); };
    connect(this, &QComboBox::activated, this, &ComboBoxBase::picked);
}

void ComboBoxBase::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

void ComboBoxBase::keyPressEvent(QKeyEvent *event)
{
    // Keys that move the focus or confirm or cancel still pass in read-only mode; every other key
    // is swallowed so it cannot change the item.
    const bool passes = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab
                        || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                        || event->key() == Qt::Key_Escape;
    if (m_readOnly && !passes) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void ComboBoxBase::wheelEvent(QWheelEvent *event)
{
    if (m_readOnly) {
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}

void ComboBoxBase::picked(int index)
{
    if (m_link->isLoading())
        return;
    // A refused edit throws Abort, so it ends the guarded block the same way a failed write does,
    // and both lead to the reset below.
    const bool written = ui::runGuarded([&] {
        if (!m_link->edit())
            throw Abort();
        if (db::Field *f = field())
            writeItem(*f, index);
    });
    if (!written)
        m_link->reset(); // the choice goes back to what the field holds
}

} // namespace tavro::widgets::detail

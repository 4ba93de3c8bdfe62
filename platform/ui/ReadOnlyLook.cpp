/*
 * Greys the background of read-only line edits and restores it when they become editable. It does
 * this by watching the window's first show and then each edit's read-only changes. A dynamic
 * property on each edit records whether its palette was changed, and another holds the base colour
 * to restore, so apply can be called any number of times.
 */
#include "platform/ui/ReadOnlyLook.h"

#include <QColor>
#include <QEvent>
#include <QLineEdit>

namespace tavro::ui {

namespace {
// Marks an edit whose palette this class changed, so that only that change is undone.
const char *const GreyedProperty = "tavroReadOnlyLook";
} // namespace

ReadOnlyLook::ReadOnlyLook(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void ReadOnlyLook::apply(QLineEdit *edit)
{
    const bool greyed = edit->property(GreyedProperty).toBool();
    // Already in the matching look, so there is nothing to change; an edit that is editable and
    // was never touched reads false against false and is left alone.
    if (edit->isReadOnly() == greyed)
        return;
    QPalette palette = edit->palette();
    if (edit->isReadOnly()) {
        edit->setProperty("tavroEditableBase", palette.color(QPalette::Base));
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    } else {
        palette.setColor(QPalette::Base, edit->property("tavroEditableBase").value<QColor>());
    }
    edit->setPalette(palette);
    edit->setProperty(GreyedProperty, edit->isReadOnly());
}

bool ReadOnlyLook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show && !m_attached) {
        m_attached = true;
        // Only the edits present at the first show are watched; m_attached keeps a later show from
        // installing the filter twice.
        for (QLineEdit *edit : m_window->findChildren<QLineEdit *>()) {
            edit->installEventFilter(this);
            apply(edit);
        }
    } else if (event->type() == QEvent::ReadOnlyChange) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            apply(edit);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavro::ui

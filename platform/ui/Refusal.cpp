/*
 * refuse shows its message through MessageService::ask, so an installed hook answers it, then
 * uncovers page and focuses focus before throwing Abort. bringToFront walks up from a widget,
 * collects the enclosing tab widgets outermost first, and in each one selects the page that holds
 * the widget.
 */
#include "platform/ui/Refusal.h"

#include "platform/core/Errors.h"

#include <QList>
#include <QTabWidget>
#include <QWidget>

namespace tavro::ui {

void refuse(const QString &message, MessageIcon icon, QWidget *page, QWidget *focus)
{
    MessageRequest request;
    request.icon = icon;
    request.text = message;
    // The request keeps the Message kind and an empty title, so the box takes its title from the
    // icon.
    MessageService::ask(request);
    if (page)
        bringToFront(page);
    if (focus)
        focus->setFocus();
    throw Abort();
}

void bringToFront(QWidget *widget)
{
    QList<QTabWidget *> outerFirst;
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w))
            outerFirst.prepend(tabs);
    }
    for (QTabWidget *tabs : std::as_const(outerFirst)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i) == widget || tabs->widget(i)->isAncestorOf(widget)) {
                tabs->setCurrentIndex(i);
                break;
            }
        }
    }
}

} // namespace tavro::ui

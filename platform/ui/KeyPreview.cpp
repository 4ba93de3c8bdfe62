#include "platform/ui/KeyPreview.h"

#include "platform/ui/ExceptionGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tavro::ui {

KeyPreview::KeyPreview(QWidget *form, Handler handler)
    : QObject(form)
    , m_form(form)
    , m_handler(std::move(handler))
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_form || !m_handler)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    // A key that a control ignores travels up to its parents; the form looks at it once,
    // when it is delivered to the focused control (or to the form itself without one).
    QWidget *focus = QApplication::focusWidget();
    if (focus ? target != focus : target != m_form.data())
        return false;
    if (target != m_form && !m_form->isAncestorOf(target))
        return false;
    bool swallow = true;
    runGuarded([&] { swallow = m_handler(static_cast<QKeyEvent *>(event)); });
    return swallow;
}

} // namespace tavro::ui

#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QKeyEvent;
class QWidget;

namespace tavro::ui {

// Lets a form see the key presses meant for its controls before they do (a form whose
// key preview is on). The handler returns true to swallow the key; what it throws goes
// to the exception guard and the key is swallowed.
class KeyPreview : public QObject
{
public:
    using Handler = std::function<bool(QKeyEvent *event)>;

    KeyPreview(QWidget *form, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_form;
    Handler m_handler;
};

} // namespace tavro::ui

#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

namespace tavro::ui {

// A one-line edit that cannot be typed into looks so: its background takes the window's
// colour while it is read-only (a code that cannot change once stored, a description
// filled by its lookup), and its own colours come back when it is editable again.
// Applies to the window's edits at its first show and follows their changes.
class ReadOnlyLook : public QObject
{
    Q_OBJECT

public:
    explicit ReadOnlyLook(QWidget *window);

    static void apply(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    bool m_attached = false;
};

} // namespace tavro::ui

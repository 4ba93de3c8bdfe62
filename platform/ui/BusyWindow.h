#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavro::ui {

// A modal window with a busy bar, a line of text and "Cancelar", shown while work of
// unknown length runs in the event loop. The work ends it with finish(); "Cancelar" or
// the close box emits cancelRequested() and leaves the ending to the work, so the
// window never closes over work still running.
class BusyWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *objectNameOf = "BusyWindow";

    explicit BusyWindow(const QString &text, QWidget *parent = nullptr);

    // Ends the modal display; before it started, the display ends at once.
    void finish();
    // Shows the window modally until finish().
    void run();

    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void cancelRequested();

protected:
    void reject() override;

private:
    QLabel *m_text;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    bool m_finished = false;
};

} // namespace tavro::ui

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QDialog;
class QWidget;

namespace tavro::db {
class Connection;
}

namespace tavro::widgets {

// Lets the user stop a statement that takes long. While one runs on the connection for
// more than kDelayMs, a modal window "Aguarde" with the button "Cancelar" is shown; the
// button interrupts the engine, and the statement fails as DatabaseFailure::Interrupted
// (the action that ran it ends as after any failure: nothing of it is kept). The window
// goes once the engine has been quiet for a moment. Watches from construction to
// destruction; the connection may end first (a host closing its session), and is not
// kept alive by the watch.
class CancelWindow : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDelayMs = 500;

    CancelWindow(const std::shared_ptr<db::Connection> &connection,
                 QWidget *owner,
                 QObject *parent = nullptr);
    ~CancelWindow() override;

    // The window while it is shown (for tests), else nullptr.
    QDialog *window() const;

private:
    bool onProgress();
    void show();
    void hideWhenQuiet();

    std::weak_ptr<db::Connection> m_connection;
    QPointer<QWidget> m_owner;
    QElapsedTimer m_lastCall;   // since the engine last called
    QElapsedTimer m_running;    // since the statement began, as far as can be told
    QPointer<QDialog> m_window; // a child of the owner, which may go first
    QTimer m_quiet;
    bool m_cancelled = false;
};

} // namespace tavro::widgets

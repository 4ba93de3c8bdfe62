#include "platform/widgets/CancelWindow.h"

#include "platform/db/Connection.h"
#include "platform/db/ProgressWatch.h"
#include "platform/ui/BusyWindow.h"

#include <QApplication>
#include <QPushButton>

namespace tavro::widgets {

namespace {

// The engine calls back every few hundred microseconds while it works: a longer silence
// means the statement ended and the next call belongs to a new one.
constexpr qint64 kSilenceMs = 100;

} // namespace

CancelWindow::CancelWindow(const std::shared_ptr<db::Connection> &connection,
                           QWidget *owner,
                           QObject *parent)
    : QObject(parent)
    , m_connection(connection)
    , m_owner(owner)
{
    m_quiet.setInterval(int(kSilenceMs));
    connect(&m_quiet, &QTimer::timeout, this, &CancelWindow::hideWhenQuiet);
    db::setProgressWatcher(*connection, [this] { return onProgress(); });
}

CancelWindow::~CancelWindow()
{
    if (const auto connection = m_connection.lock())
        db::setProgressWatcher(*connection, {});
    delete m_window.data();
}

QDialog *CancelWindow::window() const
{
    return m_window && m_window->isVisible() ? m_window.data() : nullptr;
}

bool CancelWindow::onProgress()
{
    if (!m_lastCall.isValid() || m_lastCall.elapsed() > kSilenceMs) {
        m_running.start();
        m_cancelled = false;
    }
    m_lastCall.start();
    if (m_running.elapsed() < kDelayMs)
        return false;
    if (!window())
        show();
    // Paints the window and takes the click on "Cancelar"; the window is modal, so the
    // user reaches nothing else meanwhile.
    QApplication::processEvents();
    return m_cancelled;
}

void CancelWindow::show()
{
    if (!m_window) {
        auto *window = new ui::BusyWindow(QStringLiteral(
                                              "Aguarde: o banco de dados está trabalhando..."),
                                          m_owner);
        window->setObjectName(QStringLiteral("F_Aguarde"));
        window->setWindowTitle(QStringLiteral("Aguarde"));
        window->setWindowModality(Qt::ApplicationModal);
        window->cancelButton()->setObjectName(QStringLiteral("B_Cancelar"));
        // "Cancelar", Esc and the close box all ask the engine to stop.
        connect(window, &ui::BusyWindow::cancelRequested, this, [this] { m_cancelled = true; });
        m_window = window;
    }
    m_window->show();
    m_quiet.start();
}

void CancelWindow::hideWhenQuiet()
{
    if (m_lastCall.isValid() && m_lastCall.elapsed() <= kSilenceMs)
        return;
    m_quiet.stop();
    if (m_window)
        m_window->hide();
}

} // namespace tavro::widgets

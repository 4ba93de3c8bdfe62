#include "platform/widgets/CancelWindow.h"

#include "platform/db/Connection.h"
#include "platform/db/ProgressWatch.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro::widgets {

namespace {

// The engine calls back every few hundred microseconds while it works: a longer silence
// means the statement ended and the next call belongs to a new one.
constexpr qint64 kSilenceMs = 100;

} // namespace

CancelWindow::CancelWindow(const std::shared_ptr<db::Connection> &connection, QWidget *owner,
                           QObject *parent)
    : QObject(parent), m_connection(connection), m_owner(owner)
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
        m_window = new QDialog(m_owner, Qt::Dialog | Qt::WindowTitleHint);
        m_window->setObjectName(QStringLiteral("F_Aguarde"));
        m_window->setWindowTitle(QStringLiteral("Aguarde"));
        m_window->setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(m_window.data());
        layout->addWidget(new QLabel(
            QStringLiteral("Aguarde: o banco de dados está trabalhando..."), m_window.data()));
        auto *cancel = new QPushButton(QStringLiteral("Cancelar"), m_window.data());
        cancel->setObjectName(QStringLiteral("B_Cancelar"));
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        QObject::connect(cancel, &QPushButton::clicked, [this] { m_cancelled = true; });
        // Closing the window is cancelling too.
        QObject::connect(m_window.data(), &QDialog::rejected, [this] { m_cancelled = true; });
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

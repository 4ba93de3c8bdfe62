/*
 * A modal dialog with a line of text, a busy bar and a cancel button. finish() and run() share
 * m_finished, so a finish() that comes before run() makes run() return at once. reject() turns Esc
 * and the close box into cancelRequested and leaves the dialog open.
 */
#include "platform/ui/BusyWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro::ui {

BusyWindow::BusyWindow(const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_text(new QLabel(text, this))
    , m_bar(new QProgressBar(this))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), this))
{
    setObjectName(QString::fromLatin1(objectNameOf));
    setWindowTitle(text);
    setModal(true);
    m_cancel->setObjectName(QStringLiteral("btnCancelar"));
    m_bar->setRange(0, 0); // busy: no known length
    m_bar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    connect(m_cancel, &QPushButton::clicked, this, &BusyWindow::cancelRequested);
    setMinimumWidth(320);
}

void BusyWindow::finish()
{
    // The flag is set first, so a later run() does not enter exec().
    m_finished = true;
    // Only a dialog that is showing is ended. Before run(), only the flag changes.
    if (isVisible())
        done(QDialog::Accepted);
}

void BusyWindow::run()
{
    if (!m_finished)
        exec();
}

void BusyWindow::reject()
{
    // Esc and the close box ask, as "Cancelar" does; the work ends the window.
    emit cancelRequested();
}

} // namespace tavro::ui

/*
 * Manages the module's single application object across loads. begin attaches to the host's
 * QApplication or creates one and saves the shared formats; end puts those formats back and frees
 * the owner window and the module's own QApplication once no window is left. applicationGoing
 * handles destruction of the application object by anyone, and destroyWindows drops leftover
 * windows before a new load. localNow reads a replaceable clock and falls back to the current time
 * when none is set.
 */
#include "module/core/ModuleApplication.h"

#include "platform/core/Errors.h"

#include <QApplication>
#include <QThread>

namespace {

std::function<QDateTime()> &localClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

ModuleApplication &ModuleApplication::instance()
{
    // Never destroyed: see the class comment.
    static auto *application = new ModuleApplication;
    return *application;
}

void ModuleApplication::begin()
{
    QCoreApplication *host = QCoreApplication::instance();
    if (host && !qobject_cast<QApplication *>(host)) {
        // Only the class kind goes into the message, telling a widgetless GUI application from a
        // plain core one.
        const QString kind = host->inherits("QGuiApplication") ? QStringLiteral("QGuiApplication")
                                                               : QStringLiteral("QCoreApplication");
        throw tavro::Error(QStringLiteral("A aplicação do host é uma %1, não uma QApplication: "
                                          "o módulo precisa de uma QApplication para abrir "
                                          "as suas janelas.")
                               .arg(kind));
    }
    if (host && host->thread() != QThread::currentThread()) {
        throw tavro::Error(QStringLiteral("O módulo foi carregado fora da thread da aplicação "
                                          "do host: carregue-o na thread da interface."));
    }
    if (!host) {
        // QApplication holds on to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "tavro-empresa";
        static char *argv[] = {name, nullptr};
        m_ownApplication = new QApplication(argc, argv);
    }
    // Saved only once: a second begin before end keeps the host's formats, not ones the module has
    // already changed.
    if (!m_hostFormats)
        m_hostFormats = tavro::db::formatSettings();
}

bool ModuleApplication::end()
{
    if (m_hostFormats) {
        tavro::db::formatSettings() = *m_hostFormats;
        m_hostFormats.reset();
    }
    // The owner is freed only when it has no direct child widgets left; while a window remains,
    // end returns false and keeps the application object too.
    if (m_owner && m_owner->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty()) {
        delete m_owner;
        m_owner = nullptr;
    }
    if (m_owner)
        return false;
    if (m_ownApplication) {
        delete m_ownApplication;
        m_ownApplication = nullptr;
    }
    return true;
}

void ModuleApplication::destroyWindows()
{
    delete m_owner;
    m_owner = nullptr;
}

void ModuleApplication::applicationGoing()
{
    destroyWindows();
    // Cleared without deleting, so the end call that follows leaves the application object to
    // whoever is already destroying it.
    m_ownApplication = nullptr;
    end();
}

QWidget *ModuleApplication::owner()
{
    if (!m_owner) {
        // Created without a parent; only destroyWindows and end delete it.
        m_owner = new QWidget;
        m_owner->setObjectName(QStringLiteral("ModuleApplication"));
    }
    return m_owner;
}

void ModuleApplication::createHandle()
{
    owner()->winId();
}

bool ModuleApplication::hasHandle() const
{
    return m_owner && m_owner->internalWinId() != 0;
}

QDateTime ModuleApplication::localNow()
{
    return localClock() ? localClock()() : QDateTime::currentDateTime();
}

void ModuleApplication::setLocalClock(std::function<QDateTime()> clock)
{
    localClock() = std::move(clock);
}

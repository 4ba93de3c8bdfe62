#include "module/ModuleApplication.h"

#include <QApplication>

namespace {

std::function<QDateTime()> &localClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

ModuleApplication &ModuleApplication::instance()
{
    static ModuleApplication application;
    return application;
}

ModuleApplication::~ModuleApplication()
{
    // Windows can only be destroyed while Qt's application object lives; when the host
    // has already destroyed it (the process is ending), they are left to the system.
    if (!QApplication::instance())
        (void)m_owner.release();
}

void ModuleApplication::ensureQtApplication()
{
    if (QApplication::instance())
        return;
    // Kept for the life of the process: QApplication holds on to argc and argv.
    static int argc = 1;
    static char name[] = "tavro-empresa";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QWidget *ModuleApplication::owner()
{
    if (!m_owner) {
        m_owner = std::make_unique<QWidget>();
        m_owner->setObjectName(QStringLiteral("ModuleApplication"));
    }
    return m_owner.get();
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

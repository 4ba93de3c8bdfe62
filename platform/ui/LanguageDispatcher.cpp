/*
 * Keeps a process-wide list of dispatchers. The one made last is current, and only it decides Qt's
 * own translations, installed as at most one QTranslator held in a static. Each dispatcher keeps
 * its active language and its listeners. It calls a listener when the listener is added and on
 * every change, and drops listeners whose owner object is gone.
 */
#include "platform/ui/LanguageDispatcher.h"

#include "platform/ui/ExceptionGuard.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tavro::ui {

namespace {

// Neither is ever destroyed: a dispatcher may go after static destruction has begun.
QList<LanguageDispatcher *> &dispatchers()
{
    static auto *list = new QList<LanguageDispatcher *>;
    return *list;
}

std::unique_ptr<QTranslator> &installedTranslator()
{
    static auto *translator = new std::unique_ptr<QTranslator>;
    return *translator;
}

QString qtTranslationName(int language)
{
    switch (language) {
    // Any other language, English included, gets an empty name and no Qt translator.
    case Portuguese:
        return QStringLiteral("qtbase_pt_BR");
    case Spanish:
        return QStringLiteral("qtbase_es");
    default:
        return {};
    }
}

} // namespace

void removeQtTranslations()
{
    std::unique_ptr<QTranslator> &current = installedTranslator();
    if (!current)
        return;
    // The translator is taken off the application only while one exists; it is deleted either way.
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(current.get());
    current.reset();
}

bool installQtTranslations(int language)
{
    if (!QCoreApplication::instance())
        return false;
    // The old translator goes first, so at most one is installed, and a failed load leaves none.
    removeQtTranslations();
    const QString name = qtTranslationName(language);
    // An empty name counts as success: Qt keeps its built-in texts.
    if (name.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    // Loading fails when the file is not in Qt's translations folder. The old translator is
    // already gone by then.
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installedTranslator() = std::move(translator);
    return true;
}

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
    dispatchers().append(this);
    // The new dispatcher becomes current and installs Qt's texts for its starting language.
    installQtTranslations(m_active);
}

LanguageDispatcher::~LanguageDispatcher()
{
    const bool wasCurrent = current() == this;
    dispatchers().removeAll(this);
    if (!wasCurrent)
        return;
    // Qt's translations follow the dispatcher forms follow; with none left, the
    // application gets back the texts it had before the first one.
    if (LanguageDispatcher *next = current())
        installQtTranslations(next->activeLanguage());
    else
        removeQtTranslations();
}

LanguageDispatcher *LanguageDispatcher::current()
{
    // The last dispatcher added is current.
    return dispatchers().isEmpty() ? nullptr : dispatchers().constLast();
}

QStringList LanguageDispatcher::languageNames() const
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    // Languages are numbered from 1 to languageCount(). A number out of range, or the same
    // language again, changes nothing and notifies no one.
    if (language < 1 || language > languageCount() || language == m_active)
        return;
    m_active = language;
    // A dispatcher that is not current changes only its listeners, not Qt's texts.
    if (current() == this)
        installQtTranslations(language);
    notify();
    emit activeLanguageChanged(language);
}

void LanguageDispatcher::addListener(QObject *owner, Listener listener)
{
    // owned records whether an owner was given. A listener without an owner stays for good; one
    // whose owner is destroyed is dropped at the next notify.
    m_listeners.push_back({owner, owner != nullptr, listener});
    // The new listener runs at once with the active language, so it starts in step.
    runGuarded([&] { listener(m_active); });
}

void LanguageDispatcher::notify()
{
    std::erase_if(m_listeners,
                  [](const Entry &entry) { return entry.owned && entry.owner.isNull(); });
    // A listener may add listeners; walk a copy.
    const std::vector<Entry> listeners = m_listeners;
    for (const Entry &entry : listeners) {
        // The owner is checked again, since an earlier listener in the walk may have destroyed it.
        if (!entry.owned || entry.owner)
            runGuarded([&] { entry.listener(m_active); });
    }
}

} // namespace tavro::ui

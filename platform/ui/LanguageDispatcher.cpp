#include "platform/ui/LanguageDispatcher.h"

#include "platform/ui/ExceptionGuard.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tavro::ui {

namespace {

QList<LanguageDispatcher *> &dispatchers()
{
    static QList<LanguageDispatcher *> list;
    return list;
}

std::unique_ptr<QTranslator> &installedTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

QString qtTranslationName(int language)
{
    switch (language) {
    case Portuguese:
        return QStringLiteral("qtbase_pt_BR");
    case Spanish:
        return QStringLiteral("qtbase_es");
    default:
        return {};
    }
}

} // namespace

bool installQtTranslations(int language)
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return false;
    std::unique_ptr<QTranslator> &current = installedTranslator();
    if (current) {
        QCoreApplication::removeTranslator(current.get());
        current.reset();
    }
    const QString name = qtTranslationName(language);
    if (name.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
    dispatchers().append(this);
    installQtTranslations(m_active);
}

LanguageDispatcher::~LanguageDispatcher()
{
    dispatchers().removeAll(this);
}

LanguageDispatcher *LanguageDispatcher::current()
{
    return dispatchers().isEmpty() ? nullptr : dispatchers().constLast();
}

QStringList LanguageDispatcher::languageNames() const
{
    return {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")};
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    if (language < 1 || language > languageCount() || language == m_active)
        return;
    m_active = language;
    if (current() == this)
        installQtTranslations(language);
    notify();
    emit activeLanguageChanged(language);
}

void LanguageDispatcher::addListener(QObject *owner, Listener listener)
{
    m_listeners.push_back({owner, owner != nullptr, listener});
    runGuarded([&] { listener(m_active); });
}

void LanguageDispatcher::notify()
{
    std::erase_if(m_listeners,
                  [](const Entry &entry) { return entry.owned && entry.owner.isNull(); });
    // A listener may add listeners; walk a copy.
    const std::vector<Entry> listeners = m_listeners;
    for (const Entry &entry : listeners) {
        if (!entry.owned || entry.owner)
            runGuarded([&] { entry.listener(m_active); });
    }
}

} // namespace tavro::ui

#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

namespace tavro::ui {

enum Language { Portuguese = 1, Spanish = 2, English = 3 };

// Holds the active user-interface language (numbered from 1) for every form that
// carries translations, and loads Qt's own translations for it so that standard
// buttons and dialogs read "Sim", "Não", "Cancelar" in Portuguese. When the last
// dispatcher goes, so do the translations it installed.
class LanguageDispatcher : public QObject
{
    Q_OBJECT

public:
    using Listener = std::function<void(int language)>;

    explicit LanguageDispatcher(QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    // The dispatcher forms follow: the most recently created one still alive.
    static LanguageDispatcher *current();

    QStringList languageNames() const; // "Portuguese", "Spanish", "English"
    int languageCount() const { return int(languageNames().size()); }

    int activeLanguage() const { return m_active; }
    // A number outside 1..languageCount() leaves the active language as it is.
    void setActiveLanguage(int language);

    // A form's translation: called at once with the active language and again at every
    // change, until owner (when given) is destroyed. What it throws goes to the guard.
    void addListener(QObject *owner, Listener listener);

signals:
    void activeLanguageChanged(int language);

private:
    struct Entry
    {
        QPointer<QObject> owner;
        bool owned = false; // without an owner the listener stays for good
        Listener listener;
    };

    void notify();

    int m_active = Portuguese;
    std::vector<Entry> m_listeners;
};

// Installs Qt's translations for a language (replacing those installed before);
// false when the translation files are not there. English needs none.
bool installQtTranslations(int language);
// Takes the installed translations out of the application again.
void removeQtTranslations();

} // namespace tavro::ui

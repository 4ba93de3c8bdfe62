/*
 * addText stores a form's entries (target object, property name, one text per language), and apply
 * writes them back. linkTo registers apply as a listener owned by the Translation. The dispatcher
 * therefore applies the active language at once and stops calling once the Translation is
 * destroyed.
 */
#include "platform/ui/Translation.h"

#include "platform/ui/LanguageDispatcher.h"

#include <QVariant>

namespace tavro::ui {

Translation::Translation(QObject *form)
    : QObject(form)
{}

void Translation::addText(QObject *target, const char *property, const QStringList &texts)
{
    m_entries.push_back({target, property, texts});
}

void Translation::linkTo(LanguageDispatcher *dispatcher)
{
    if (!dispatcher)
        dispatcher = LanguageDispatcher::current();
    if (dispatcher)
        dispatcher->addListener(this, [this](int language) { apply(language); });
}

void Translation::apply(int language)
{
    for (const Entry &entry : m_entries) {
        if (!entry.target || entry.texts.isEmpty())
            continue;
        // Example: language 3 with texts {"Nome", "Nombre", ""} finds index 2 empty, so "Nome" is
        // set; language 0 or 9 also falls back to the first text.
        const int index = language - 1;
        const QString text = index >= 0 && index < entry.texts.size()
                                     && !entry.texts.at(index).isEmpty()
                                 ? entry.texts.at(index)
                                 : entry.texts.first();
        entry.target->setProperty(entry.property.constData(), text);
    }
}

} // namespace tavro::ui

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tavro::widgets {

// Translations of the grids' built-in texts, read from an INI file with one section per
// language (section order kept) and KEY=text lines. Grids ask it for their texts.
class GridLocalizer
{
public:
    // Reads the file; false (and nothing loaded) when it cannot be read.
    bool loadFromFile(const QString &path);
    QStringList languages() const { return m_languages; }
    // Selects a language by its position in the file, counted from 0; a position past
    // the end selects the last language.
    void selectLanguage(int index);
    int selectedLanguage() const { return m_selected; }
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

    // The text for key in the selected language, or fallback when inactive or missing.
    QString text(const QString &key, const QString &fallback) const;

    // The localizer the grids read; null until one is installed.
    static const GridLocalizer *instance();
    static void setInstance(const GridLocalizer *localizer);

private:
    QStringList m_languages;
    QList<QHash<QString, QString>> m_texts;
    int m_selected = -1;
    bool m_active = false;
};

} // namespace tavro::widgets

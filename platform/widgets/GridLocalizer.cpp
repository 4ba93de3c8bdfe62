/*
 * Holds per-language key/text tables read from an INI-style file, plus one process-wide pointer
 * that grids read to get their texts. m_languages and m_texts grow together, one entry per
 * section, so a selected position indexes both.
 */
#include "platform/widgets/GridLocalizer.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace tavro::widgets {

namespace {
// Not owned: whoever installs a localizer must keep it alive while grids use it.
const GridLocalizer *current = nullptr;
}

bool GridLocalizer::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Files written on Windows are in its single-byte code page; UTF-8 ones read as such.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Bytes that are not valid UTF-8 are read again as Latin-1, so no byte is lost.
    QString content = utf8.decode(bytes);
    if (utf8.hasError())
        content = QString::fromLatin1(bytes);

    // Cleared only after the file opened, so a file that cannot be read leaves the earlier
    // languages as they were.
    m_languages.clear();
    m_texts.clear();
    for (QString line : content.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A repeated section name adds another language rather than merging into the first.
            m_languages << line.mid(1, line.size() - 2).trimmed();
            m_texts.append(QHash<QString, QString>());
            continue;
        }
        const int equals = line.indexOf(u'=');
        // Lines without a key before '=' and keys before the first section are ignored.
        if (equals <= 0 || m_texts.isEmpty())
            continue;
        // Only the key is trimmed again; a repeated key overwrites the earlier text.
        m_texts.last().insert(line.left(equals).trimmed(), line.mid(equals + 1));
    }
    m_selected = m_languages.isEmpty() ? -1 : 0;
    return true;
}

void GridLocalizer::selectLanguage(int index)
{
    if (m_languages.isEmpty()) {
        m_selected = -1;
        return;
    }
    // With 3 languages, 7 selects 2 and -1 selects 0.
    m_selected = std::clamp(index, 0, int(m_languages.size()) - 1);
}

QString GridLocalizer::text(const QString &key, const QString &fallback) const
{
    if (!m_active || m_selected < 0)
        return fallback;
    return m_texts.at(m_selected).value(key, fallback);
}

const GridLocalizer *GridLocalizer::instance()
{
    return current;
}

void GridLocalizer::setInstance(const GridLocalizer *localizer)
{
    current = localizer;
}

} // namespace tavro::widgets

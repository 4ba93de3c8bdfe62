/*
 * Writes and reads the comma line. toCommaText quotes only the items that need it, and
 * fromCommaText scans the line one character at a time, so an item holding blanks, commas or
 * quotes is read back whole.
 */
#include "framework/CommaText.h"

namespace {

bool needsQuotes(const QString &item)
{
    if (item.isEmpty())
        return true;
    for (const QChar c : item) {
        // Every character up to the space counts as blank, control characters included; an empty
        // item is quoted so it still reads back as an item. Example: ["A B", "x"] gives "\"A
        // B\",x".
        if (c <= u' ' || c == u',' || c == u'"')
            return true;
    }
    return false;
}

bool isBlank(QChar c)
{
    return c <= u' ';
}

} // namespace

QString toCommaText(const QStringList &items)
{
    QStringList parts;
    for (const QString &item : items) {
        if (needsQuotes(item))
            parts << u'"' + QString(item).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            parts << item;
    }
    return parts.join(u',');
}

QStringList fromCommaText(const QString &text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text.at(i)))
        ++i;
    while (i < n) {
        QString item;
        if (text.at(i) == u'"') {
            ++i;
            while (i < n) {
                // A doubled quote is one literal quote and a lone quote ends the item; a text with
                // no closing quote runs the item to the end of the line.
                if (text.at(i) == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text.at(i++);
            }
        } else {
            while (i < n && !isBlank(text.at(i)) && text.at(i) != u',')
                item += text.at(i++);
        }
        items << item;
        // After an item, blanks and at most one comma are skipped. So "a,,b" gives "a", "" and
        // "b", and "a b" gives "a" and "b".
        while (i < n && isBlank(text.at(i)))
            ++i;
        if (i < n && text.at(i) == u',') {
            ++i;
            while (i < n && isBlank(text.at(i)))
                ++i;
            if (i == n)
                items << QString(); // a trailing comma closes an empty item
        }
    }
    return items;
}

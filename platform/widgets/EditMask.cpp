/*
 * Turns a mask in the suite's notation into a Qt input mask and a list of positions, and uses
 * those positions to convert between a masked line edit's shown text and a field's stored text.
 * The constructor walks the body up to the first unescaped ';', adding one position per
 * placeholder or literal; case markers and '!' add none. fieldText and isComplete read shown
 * character i as position i.
 */
#include "platform/widgets/EditMask.h"

namespace tavro::widgets {

namespace {

// Characters with a meaning in Qt's input masks: as literals they need a backslash.
bool isQtMaskCharacter(QChar c)
{
    return QStringLiteral("AaNnXx90Dd#HhBb<>!\\{}[];").contains(c);
}

// Qt marks required digits with '9' and optional ones with '0', the reverse of the suite, so those
// two swap; the letter, alphanumeric and any-character kinds map by case. A null result makes the
// constructor treat the character as a literal.
QChar qtPlaceholder(QChar suite)
{
    switch (suite.unicode()) {
    case '0':
        return u'9';
    case '9':
        return u'0';
    case '#':
        return u'#';
    case 'L':
        return u'A';
    case 'l':
        return u'a';
    case 'A':
        return u'N';
    case 'a':
        return u'n';
    case 'C':
        return u'X';
    case 'c':
        return u'x';
    default:
        return QChar();
    }
}

} // namespace

EditMask::EditMask(const QString &suiteMask)
    : m_suiteMask(suiteMask)
{
    int i = 0;
    while (i < suiteMask.size() && suiteMask.at(i) != u';') {
        const QChar c = suiteMask.at(i);
        // A backslash that is the last character has no next character and falls through to the
        // literal path below, giving a literal backslash.
        if (c == u'\\' && i + 1 < suiteMask.size()) {
            const QChar literal = suiteMask.at(i + 1);
            m_positions.append({true, literal, false});
            if (isQtMaskCharacter(literal))
                m_inputMask += u'\\';
            m_inputMask += literal;
            i += 2;
            continue;
        }
        ++i;
        if (c == u'!')
            continue;
        // The suite's "<>" becomes Qt's '!', which turns case conversion off.
        if (c == u'<' && i < suiteMask.size() && suiteMask.at(i) == u'>') {
            m_inputMask += u'!';
            ++i;
            continue;
        }
        if (c == u'>' || c == u'<') {
            m_inputMask += c;
            continue;
        }
        const QChar placeholder = qtPlaceholder(c);
        if (!placeholder.isNull()) {
            // '0' is required although it is not upper case; '9', '#' and the lower-case kinds are
            // optional.
            m_positions.append({false, QChar(), c.isUpper() || c == u'0'});
            m_inputMask += placeholder;
            continue;
        }
        const QChar literal = c == u'_' ? QChar(u' ') : c;
        m_positions.append({true, literal, false});
        if (isQtMaskCharacter(literal))
            m_inputMask += u'\\';
        m_inputMask += literal;
    }
    // After the loop i stands on the ';' or past the end. For "00000\-000;1;_" the parts are
    // {"1","_"}. Without a ';' the defaults stay: literals kept, '_' as blank. Any save part other
    // than "0" keeps literals.
    const QStringList fields = suiteMask.mid(i + 1).split(u';');
    if (i < suiteMask.size()) {
        m_saveLiterals = fields.value(0).trimmed() != u"0";
        if (fields.size() > 1 && !fields.at(1).isEmpty())
            m_blank = fields.at(1).at(0);
    }
    // Qt takes its blank character after a ';' at the end of the input mask.
    if (!m_inputMask.isEmpty())
        m_inputMask += u';' + QString(m_blank);
}

QString EditMask::fieldText(const QString &shown) const
{
    QString result;
    bool typed = false;
    for (int i = 0; i < m_positions.size(); ++i) {
        const Position &p = m_positions.at(i);
        if (p.literal) {
            if (m_saveLiterals)
                result += p.character;
            continue;
        }
        // For "00000\-000;1;_" and shown "12345-67_" this builds "12345-67 ", chopped to
        // "12345-67"; with save 0 it gives "1234567".
        const QChar c = i < shown.size() ? shown.at(i) : m_blank;
        if (c == m_blank || c == u' ') {
            result += u' ';
        } else {
            result += c;
            typed = true;
        }
    }
    if (!typed)
        return {};
    while (result.endsWith(u' '))
        result.chop(1);
    return result;
}

// Stored "12345678" skips nothing at the '-' and gives "12345-678"; stored "12345-678" skips its
// '-' and gives the same text. Positions past the stored text show the blank character.
QString EditMask::shownText(const QString &stored) const
{
    if (stored.isEmpty())
        return {};
    QString result;
    int next = 0;
    for (const Position &p : m_positions) {
        if (p.literal) {
            // A stored literal is passed over; a value stored without them has none.
            if (next < stored.size() && stored.at(next) == p.character)
                ++next;
            result += p.character;
            continue;
        }
        const QChar c = next < stored.size() ? stored.at(next) : QChar(u' ');
        ++next;
        result += c == u' ' ? m_blank : c;
    }
    return result;
}

bool EditMask::isComplete(const QString &shown) const
{
    bool typed = false;
    bool missing = false;
    for (int i = 0; i < m_positions.size(); ++i) {
        const Position &p = m_positions.at(i);
        if (p.literal)
            continue;
        const QChar c = i < shown.size() ? shown.at(i) : m_blank;
        const bool empty = c == m_blank || c == u' ';
        typed = typed || !empty;
        missing = missing || (empty && p.required);
    }
    // "1234_-___" has input and an empty required digit, so it is incomplete; "_____-___" has no
    // input, so it counts as complete.
    return !typed || !missing;
}

} // namespace tavro::widgets

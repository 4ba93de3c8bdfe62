#pragma once

#include <QList>
#include <QString>

namespace tavro::widgets {

// An edit mask in the suite's notation, "body;save;blank" ("00000\-000;1;_"):
// '0' required digit, '9' optional digit, '#' optional digit or sign, 'L'/'l' letter,
// 'A'/'a' letter or digit, 'C'/'c' any character (upper case required, lower case
// optional), '>' '<' '<>' case, '\' the next character literally, '_' a blank,
// '!' ignored. "save" 1 keeps the literal characters in the stored text, 0 drops them;
// "blank" is the character shown in an empty position.
class EditMask
{
public:
    EditMask() = default;
    explicit EditMask(const QString &suiteMask);

    bool isEmpty() const { return m_positions.isEmpty(); }
    const QString &suiteMask() const { return m_suiteMask; }
    // The same mask in QLineEdit::inputMask notation.
    const QString &inputMask() const { return m_inputMask; }
    bool savesLiterals() const { return m_saveLiterals; }
    QChar blank() const { return m_blank; }

    // What the field stores for the text a masked line edit shows (its displayText):
    // blanks become spaces, literals stay or go; empty when nothing was typed.
    QString fieldText(const QString &shown) const;
    // The text to put into the line edit for a stored value (with or without literals).
    QString shownText(const QString &stored) const;
    // Every required position filled, or nothing typed at all.
    bool isComplete(const QString &shown) const;

private:
    struct Position
    {
        bool literal = false;
        QChar character; // the literal
        bool required = false;
    };

    QString m_suiteMask;
    QString m_inputMask;
    QList<Position> m_positions;
    bool m_saveLiterals = true;
    QChar m_blank = u'_';
};

} // namespace tavro::widgets

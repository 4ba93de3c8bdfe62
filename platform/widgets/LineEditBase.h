#pragma once

#include "platform/widgets/ControlExit.h"

#include <QLineEdit>

namespace tavro::widgets {

// Letters typed into an edit can be turned to capitals or small letters as they come.
enum class CharCase { Normal, Upper, Lower };

namespace detail {

// What every one-line edit of this layer shares: the exit on leaving it and the case of
// what is typed. Not a kind of its own: the classes derived from it are.
class LineEditBase : public QLineEdit, public ExitHandling
{
    Q_OBJECT

public:
    CharCase charCase() const { return m_charCase; }
    void setCharCase(CharCase charCase) { m_charCase = charCase; }

protected:
    explicit LineEditBase(QWidget *parent);

    // The user changed the text (typing, pasting, deleting); the case is already applied.
    virtual void userEdited() {}

private:
    void textTyped(const QString &text);

    CharCase m_charCase = CharCase::Normal;
};

} // namespace detail
} // namespace tavro::widgets

#pragma once

#include "platform/widgets/DataBound.h"
#include "platform/widgets/EditMask.h"
#include "platform/widgets/LineEditBase.h"

namespace tavro::widgets {

namespace detail {

// A one-line edit bound to a field: shows its value (the display text, or the edit
// text while focused and editable), starts editing when the user types, and writes the
// text to the field on leaving, before the exit handler runs. An empty text stores
// null. A masked edit refuses to be left half filled.
class DataLineEdit : public LineEditBase, public DataBound
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    // Numbers right-aligned, the rest left, as the field's type says (default on).
    bool followsFieldAlignment() const { return m_followAlignment; }
    void setFollowsFieldAlignment(bool on) { m_followAlignment = on; }

protected:
    explicit DataLineEdit(QWidget *parent);

    // The mask in force; none by default.
    virtual EditMask currentMask() const { return {}; }
    // The text for the field's value, with or without the display format.
    virtual QString textFor(const db::Field &field, bool editing) const;
    // Stores the text the edit holds (the mask's stored form when masked).
    virtual void writeText(db::Field &field, const QString &text);

    void userEdited() override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    // Shows the field again (after a change of the mask, for instance).
    void reload();

private:
    void load();
    void write();

    EditMask m_mask;
    bool m_focused = false;
    bool m_followAlignment = true;
};

} // namespace detail
} // namespace tavro::widgets

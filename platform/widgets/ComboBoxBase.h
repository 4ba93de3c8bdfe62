#pragma once

#include "platform/widgets/ControlExit.h"
#include "platform/widgets/DataBound.h"

#include <QComboBox>

namespace tavro::widgets {

namespace detail {

// What the data-aware combo boxes share: the binding, the exit, and a read-only mode
// in which the list neither opens nor changes by keys or wheel.
class ComboBoxBase : public QComboBox, public DataBound, public ExitHandling
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    void showPopup() override;

protected:
    explicit ComboBoxBase(QWidget *parent);

    // Show the field; write the item the user picked.
    virtual void load() = 0;
    virtual void writeItem(db::Field &field, int index) = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void picked(int index);

    bool m_readOnly = false;
};

} // namespace detail
} // namespace tavro::widgets

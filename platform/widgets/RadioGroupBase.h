#pragma once

#include "platform/widgets/ControlExit.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace tavro::widgets::detail {

// A captioned group of exclusive options laid out in columns, filled top to bottom
// and then left to right. itemIndexChanged fires whenever the chosen item changes, by
// a click or by the program (-1: none chosen). Read-only refuses clicks.
class RadioGroupBase : public QGroupBox, public ExitHandling
{
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex NOTIFY itemIndexChanged)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    const QStringList &items() const { return m_items; }
    void setItems(const QStringList &captions);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    int itemIndex() const { return m_index; }
    void setItemIndex(int index);
    QRadioButton *button(int index) const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

signals:
    void itemIndexChanged(int index);

protected:
    explicit RadioGroupBase(QWidget *parent);

    // The user clicked item index; true to accept the choice.
    virtual bool userChose(int index);

private:
    void rebuild();
    void buttonClicked(int index);
    void showIndex();

    QStringList m_items;
    int m_columns = 1;
    int m_index = -1;
    bool m_readOnly = false;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
};

} // namespace tavro::widgets::detail

#pragma once

#include "platform/widgets/DataBound.h"
#include "platform/widgets/RadioGroupBase.h"

namespace tavro::widgets {

namespace detail {

// A radio group bound to a field: item i stands for values()[i] (the captions when no
// values are given). The item whose value the field holds is chosen, none when no item
// matches; a null field shows the item of the default value, when there is one. A click
// puts the data set into edit and writes the value at once.
class DataRadioGroup : public RadioGroupBase, public DataBound
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QStringList values READ values WRITE setValues)
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue)

public:
    const QStringList &values() const { return m_values; }
    void setValues(const QStringList &values);
    // The value of an item: its entry in values(), or its caption.
    QString itemValue(int index) const;
    const QString &defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QString &value);

protected:
    explicit DataRadioGroup(QWidget *parent);

    bool userChose(int index) override;

private:
    void load();

    QStringList m_values;
    QString m_defaultValue;
};

} // namespace detail
} // namespace tavro::widgets

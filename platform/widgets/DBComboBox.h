#pragma once

#include "platform/widgets/ComboBoxBase.h"

namespace tavro::widgets {

// The data-aware combo box over a fixed list of texts: stores the text of the item
// chosen. A value that is not in the list shows nothing chosen.
class DBComboBox : public detail::ComboBoxBase
{
    Q_OBJECT

public:
    explicit DBComboBox(QWidget *parent = nullptr);

    void setItems(const QStringList &items);

protected:
    void load() override;
    void writeItem(db::Field &field, int index) override;
};

} // namespace tavro::widgets

#pragma once

#include "platform/widgets/DataBound.h"
#include "platform/widgets/MemoBase.h"

namespace tavro::widgets {

namespace detail {

// A multi-line text box bound to a text or memo field: the whole text, written on
// leaving before the exit handler runs; empty stores null.
class DataMemo : public MemoBase, public DataBound
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    ~DataMemo() override;

protected:
    explicit DataMemo(QWidget *parent);

private:
    void load();
    void write();
    void textTyped();
};

} // namespace detail
} // namespace tavro::widgets

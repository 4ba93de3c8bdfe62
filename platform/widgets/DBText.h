#pragma once

#include "platform/widgets/DataBound.h"

#include <QLabel>

namespace tavro::widgets {

// The data-aware text label: shows the field's display text, and follows it.
class DBText : public QLabel, public DataBound
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit DBText(QWidget *parent = nullptr);
};

} // namespace tavro::widgets

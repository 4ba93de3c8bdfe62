#pragma once

#include "DataBound.h"

#include <QLabel>

namespace tavro::db {
class DataSource;
class Field;
} // namespace tavro::db

namespace tavro::widgets {

class FieldLink;

// The data-aware text label: shows the field's display text, and follows it.
class DBText : public QLabel, public DataBound
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit DBText(QWidget *parent = nullptr);
    ~DBText() override;


private:
};

} // namespace tavro::widgets

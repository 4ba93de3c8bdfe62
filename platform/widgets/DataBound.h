#pragma once

#include "platform/widgets/FieldLink.h"

#include <QString>

namespace tavro::db {
class DataSource;
class Field;
} // namespace tavro::db

namespace tavro::widgets {

// What every data-aware control offers about its binding, through the link it owns: the
// data source, the field's name and the field itself. The link stops calling into the
// control once the control's own parts are destroyed, before its widget base destroys
// the children (the link among them).
class DataBound
{
public:
    db::DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(db::DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    // The bound field of the open data set; nullptr when unbound, closed or missing.
    db::Field *field() const { return m_link->field(); }
    FieldLink *fieldLink() const { return m_link; }

protected:
    explicit DataBound(QWidget *control)
        : m_link(new FieldLink(control))
    {}
    ~DataBound() { m_link->detach(); }

    FieldLink *m_link; // a child of the control, which deletes it
};

} // namespace tavro::widgets

#pragma once

#include "MemoBase.h"

namespace tavro::db {
class DataSource;
class Field;
} // namespace tavro::db

namespace tavro::widgets {

class FieldLink;

namespace detail {

// A multi-line text box bound to a text or memo field: the whole text, written on
// leaving before the exit handler runs; empty stores null.
class DataMemo : public MemoBase
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    ~DataMemo() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);
    db::Field *field() const;
    FieldLink *fieldLink() const { return m_link; }

protected:
    explicit DataMemo(QWidget *parent);

private:
    void load();
    void write();
    void textTyped();

    FieldLink *m_link;
};

} // namespace detail
} // namespace tavro::widgets

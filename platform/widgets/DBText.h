#pragma once

#include <QLabel>

namespace tavro::db {
class DataSource;
class Field;
} // namespace tavro::db

namespace tavro::widgets {

class FieldLink;

// The data-aware text label: shows the field's display text, and follows it.
class DBText : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit DBText(QWidget *parent = nullptr);
    ~DBText() override;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    QString dataField() const;
    void setDataField(const QString &name);
    db::Field *field() const;

private:
    FieldLink *m_link;
};

} // namespace tavro::widgets

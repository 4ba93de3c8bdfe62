#include "DBText.h"

#include "FieldLink.h"

#include "platform/db/Field.h"

namespace tavro::widgets {

DBText::DBText(QWidget *parent)
    : QLabel(parent)
    , m_link(new FieldLink(this))
{
    m_link->onLoad = [this] {
        const db::Field *f = field();
        setText(f ? f->displayText() : QString());
    };
}

DBText::~DBText()
{
    m_link->onLoad = nullptr;
}

db::DataSource *DBText::dataSource() const
{
    return m_link->dataSource();
}

void DBText::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

QString DBText::dataField() const
{
    return m_link->fieldName();
}

void DBText::setDataField(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DBText::field() const
{
    return m_link->field();
}

} // namespace tavro::widgets

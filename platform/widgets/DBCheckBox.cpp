#include "DBCheckBox.h"

#include "FieldLink.h"

#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"

namespace tavro::widgets {

DBCheckBox::DBCheckBox(QWidget *parent)
    : QCheckBox(parent)
    , m_link(new FieldLink(this))
    , m_exit(new ControlExit(this))
{
    m_link->onLoad = [this] { load(); };
}

DBCheckBox::~DBCheckBox()
{
    m_link->onLoad = nullptr;
    m_exit->detach();
}

db::DataSource *DBCheckBox::dataSource() const
{
    return m_link->dataSource();
}

void DBCheckBox::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

QString DBCheckBox::dataField() const
{
    return m_link->fieldName();
}

void DBCheckBox::setDataField(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DBCheckBox::field() const
{
    return m_link->field();
}

void DBCheckBox::setValueChecked(const QString &value)
{
    m_checked = value;
    m_link->reset();
}

void DBCheckBox::setValueUnchecked(const QString &value)
{
    m_unchecked = value;
    m_link->reset();
}

void DBCheckBox::load()
{
    const db::Field *f = field();
    const bool on = f && !f->isNull()
                    && f->asString().compare(m_checked, Qt::CaseInsensitive) == 0;
    setChecked(on);
}

void DBCheckBox::nextCheckState()
{
    if (m_readOnly)
        return;
    ui::runGuarded([this] {
        if (!m_link->edit())
            return;
        const bool on = !isChecked();
        field()->setAsString(on ? m_checked : m_unchecked);
        // Writing shows the value through load(); a value the field refuses leaves the
        // box as it was.
        setChecked(on);
    });
}

} // namespace tavro::widgets

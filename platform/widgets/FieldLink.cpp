#include "platform/widgets/FieldLink.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QWidget>

namespace tavro::widgets {

namespace {

QList<FieldLink *> &allLinks()
{
    static QList<FieldLink *> links;
    return links;
}

// Restores a flag when a scope ends, also by an exception.
class FlagScope
{
public:
    explicit FlagScope(bool &flag)
        : m_flag(flag)
        , m_previous(flag)
    {
        m_flag = true;
    }
    ~FlagScope() { m_flag = m_previous; }

private:
    bool &m_flag;
    bool m_previous;
};

} // namespace

FieldLink::FieldLink(QWidget *control)
    : QObject(control)
{
    allLinks().append(this);
}

FieldLink::~FieldLink()
{
    allLinks().removeAll(this);
}

QWidget *FieldLink::control() const
{
    return static_cast<QWidget *>(parent());
}

db::DataSource *FieldLink::dataSource() const
{
    return m_source;
}

void FieldLink::setDataSource(db::DataSource *source)
{
    if (m_source == source)
        return;
    disconnectSource();
    m_source = source;
    if (source) {
        m_connections << connect(source, &db::DataSource::dataSetChanged, this, &FieldLink::load)
                      << connect(source, &db::DataSource::currentRowChanged, this, &FieldLink::load)
                      << connect(source,
                                 &db::DataSource::stateChanged,
                                 this,
                                 [this] {
                                     if (!m_startingEdit)
                                         load();
                                 })
                      << connect(source,
                                 &db::DataSource::recordChanged,
                                 this,
                                 &FieldLink::recordChanged)
                      // A post writes what the controls still hold; a value the field
                      // refuses stops the post.
                      << connect(source,
                                 &db::DataSource::updateRecordRequested,
                                 this,
                                 &FieldLink::updateRecord);
    }
    load();
}

void FieldLink::detach()
{
    disconnectSource();
    onLoad = nullptr;
    onWrite = nullptr;
}

void FieldLink::disconnectSource()
{
    for (const auto &connection : m_connections)
        disconnect(connection);
    m_connections.clear();
}

void FieldLink::setFieldName(const QString &name)
{
    if (m_fieldName == name)
        return;
    m_fieldName = name;
    load();
}

db::Query *FieldLink::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

db::Field *FieldLink::field() const
{
    db::Query *query = dataSet();
    if (!query || !query->isActive() || m_fieldName.isEmpty())
        return nullptr;
    return query->findField(m_fieldName);
}

bool FieldLink::isEditing() const
{
    const db::Query *query = dataSet();
    return query
           && (query->state() == db::DataSetState::Edit
               || query->state() == db::DataSetState::Insert);
}

bool FieldLink::canModify() const
{
    const db::Field *f = field();
    return f && !f->isReadOnly() && m_source->isEnabled();
}

bool FieldLink::edit()
{
    if (!canModify())
        return false;
    if (isEditing())
        return true;
    // The state change must not bring the stored value back over what is being typed.
    FlagScope starting(m_startingEdit);
    return m_source->edit();
}

void FieldLink::reset()
{
    load();
}

void FieldLink::updateRecord()
{
    if (!m_modified || !field())
        return;
    if (onWrite)
        onWrite();
    m_modified = false;
}

void FieldLink::load()
{
    if (m_startingEdit)
        return;
    m_modified = false;
    FlagScope loading(m_loading);
    if (onLoad)
        onLoad();
}

void FieldLink::recordChanged(int fieldIndex)
{
    if (m_startingEdit)
        return;
    const db::Field *f = field();
    if (fieldIndex < 0 || (f && f->index() == fieldIndex))
        load();
}

void FieldLink::bindAll(QWidget *root, db::DataSource *source)
{
    for (FieldLink *link : root->findChildren<FieldLink *>())
        link->setDataSource(source);
}

void FieldLink::updateRecords(db::Query *query)
{
    const QList<FieldLink *> links = allLinks();
    for (FieldLink *link : links) {
        if (query && link->dataSet() == query)
            link->updateRecord();
    }
}

} // namespace tavro::widgets

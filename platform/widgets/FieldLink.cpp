#include "platform/widgets/FieldLink.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <QEvent>
#include <QWidget>

namespace tavro::widgets {

namespace {

constexpr char kLoadWhenShown[] = "tavroLoadWhenShown";
constexpr char kShowWatched[] = "tavroShowWatched";

QList<FieldLink *> &allLinks()
{
    static QList<FieldLink *> links;
    return links;
}

// The stale links, in the order they went stale (their binding order after a move).
QList<FieldLink *> &staleLinks()
{
    static QList<FieldLink *> links;
    return links;
}

// Loads the stale controls of a window when it is shown, before its own show handler
// reads them.
class LoadOnShow : public QObject
{
public:
    explicit LoadOnShow(QWidget *window)
        : QObject(window)
    {
        window->setProperty(kShowWatched, true);
        window->installEventFilter(this);
    }

private:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent())
            FieldLink::loadStale(static_cast<QWidget *>(watched));
        return false;
    }
};

// Whether widget is root or lies under it, also across the windows root owns.
bool isUnder(const QWidget *widget, const QWidget *root)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == root)
            return true;
    }
    return false;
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
    stopWaiting();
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
        m_connections
            << connect(source, &db::DataSource::dataSetChanged, this, &FieldLink::reloadOrWait)
            << connect(source, &db::DataSource::currentRowChanged, this, &FieldLink::reloadOrWait)
            << connect(source, &db::DataSource::stateChanged, this, &FieldLink::reloadOrWait)
            // Rules hung on a control see the row as browsed before an edit
            // starts, never an old row's value turning into the current one's
            // as if the user had changed it.
            << connect(source,
                       &db::DataSource::editAboutToBegin,
                       this,
                       [this] {
                           if (m_stale)
                               load();
                       })
            << connect(source, &db::DataSource::recordChanged, this, &FieldLink::recordChanged)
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
    stopWaiting();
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
    // What the control holds now is the user's, not an older row's.
    stopWaiting();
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
    stopWaiting();
    m_modified = false;
    FlagScope loading(m_loading);
    if (onLoad)
        onLoad();
}

void FieldLink::loadWhenShown(QWidget *window)
{
    window->setProperty(kLoadWhenShown, true);
}

bool FieldLink::waitsWhileHidden() const
{
    const QWidget *window = control()->window();
    return !window->isVisible() && window->property(kLoadWhenShown).toBool();
}

void FieldLink::reloadOrWait()
{
    if (m_startingEdit || m_stale)
        return;
    // An edit or an insert loads at once: what a rule or the user writes then is never
    // overwritten by a late load.
    if (!onLoad || isEditing() || !waitsWhileHidden()) {
        load();
        return;
    }
    m_modified = false; // as a load would: a pending change belonged to the old row
    m_stale = true;
    staleLinks().append(this);
    QWidget *window = control()->window();
    if (!window->property(kShowWatched).toBool())
        new LoadOnShow(window);
}

void FieldLink::stopWaiting()
{
    if (!m_stale)
        return;
    m_stale = false;
    staleLinks().removeOne(this);
}

void FieldLink::loadStale(QWidget *root)
{
    if (staleLinks().isEmpty())
        return;
    const QList<FieldLink *> stale = staleLinks(); // loading takes them off the list
    for (FieldLink *link : stale) {
        if (link->m_stale && isUnder(link->control(), root))
            link->load();
    }
}

void FieldLink::recordChanged(int fieldIndex)
{
    if (m_startingEdit)
        return;
    if (fieldIndex < 0) {
        reloadOrWait(); // the whole record: another row, or its values read again
        return;
    }
    const db::Field *f = field();
    if (f && f->index() == fieldIndex)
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

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace tavro::db {
class DataSource;
class Field;
class Query;
} // namespace tavro::db

namespace tavro::widgets {

// Ties a control to one field of a data source's data set: tells the control when to
// show the field's value anew (other row, other state, the field or the whole record
// changed), starts editing for a change the user makes, and writes the control's
// pending value back. Each data-aware control owns one, as a child object, so a
// provider can find every link of a form and bind it to a data source.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    explicit FieldLink(QWidget *control);
    ~FieldLink() override;

    QWidget *control() const;

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);

    db::Query *dataSet() const;
    // The bound field of the open data set; nullptr when unbound, closed or missing.
    db::Field *field() const;
    bool isEditing() const; // the data set is in edit or insert
    // The user may change the value: a field that is not read-only, an enabled source.
    bool canModify() const;

    // Starts editing for a change the user makes (the data source's auto edit); false
    // when the data set cannot be edited. Throws what the data set's handlers throw.
    bool edit();

    bool isModified() const { return m_modified; }
    void setModified() { m_modified = true; }
    bool isLoading() const { return m_loading; }

    // Shows the field's value again, dropping a pending change.
    void reset();
    // Writes a pending change through onWrite. Throws what writing throws, and then the
    // change stays pending.
    void updateRecord();

    // Set by the control: show field() (which may be nullptr); write into field().
    std::function<void()> onLoad;
    std::function<void()> onWrite;
    // The control is being destroyed: no more loads or writes, whatever the source does.
    void detach();

    // Binds every link under root (the links of a form's data-aware controls).
    static void bindAll(QWidget *root, db::DataSource *source);
    // The controls of window wait while it is hidden and their data set is not being
    // edited: a move, re-open or state change of the data set only marks them stale. A stale control loads once, when its window is shown, before
    // its data set goes into edit or insert, or at loadStale. A record form hidden behind
    // its list then costs nothing per move of the list; whoever reads its controls while
    // it is hidden calls loadStale first.
    static void loadWhenShown(QWidget *window);
    // Shows the current values in every stale control under root, in the windows it owns
    // too.
    static void loadStale(QWidget *root);
    // The control missed a change of its data set and still shows an older value.
    bool isStale() const { return m_stale; }
    // Writes the pending changes of every control bound to query (before it posts).
    static void updateRecords(db::Query *query);

private:
    void disconnectSource();
    void load();
    // Another row, state or data set: loads now, or marks the control stale when it waits.
    void reloadOrWait();
    bool waitsWhileHidden() const;
    void stopWaiting();
    void recordChanged(int fieldIndex);

    QPointer<db::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QString m_fieldName;
    bool m_modified = false;
    bool m_loading = false;
    bool m_startingEdit = false;
    bool m_stale = false;
};

} // namespace tavro::widgets

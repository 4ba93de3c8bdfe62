#pragma once

#include "platform/db/Query.h"

#include <QObject>
#include <QPointer>

namespace tavro::db {

// Links a data set to data-aware controls and tells them of state, value and row
// changes. With autoEdit, a control that is typed into puts the data set in edit.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);

    Query *dataSet() const { return m_dataSet; }
    void setDataSet(Query *query);
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on);

    // Puts the data set in edit when it is browsing and autoEdit allows; true when the
    // data set is then editing or inserting.
    bool edit();

signals:
    void updateRecordRequested();
    void stateChanged(tavro::db::DataSetState state);
    void editAboutToBegin();
    void dataSetChanged();
    void recordChanged(int fieldIndex);
    void currentRowChanged(int row);
    void rowsAboutToBeFetched(int first, int last);
    void rowsFetched(int first, int last);

private:
    QPointer<Query> m_dataSet;
    QList<QMetaObject::Connection> m_links;
    bool m_autoEdit = true;
    bool m_enabled = true;
};

} // namespace tavro::db

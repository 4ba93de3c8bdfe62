/*
 * Relays a Query's signals as its own and decides whether a control may start editing. setDataSet
 * cuts the previous query's links before linking the new one. It and setEnabled both emit
 * dataSetChanged so that controls read again.
 */
#include "platform/db/DataSource.h"

namespace tavro::db {

DataSource::DataSource(QObject *parent)
    : QObject(parent)
{}

void DataSource::setDataSet(Query *query)
{
    // The stored connections let only this source's links to the old query be cut.
    for (const auto &link : m_links)
        disconnect(link);
    m_links.clear();
    m_dataSet = query;
    if (query) {
        m_links << connect(query,
                           &Query::updateRecordRequested,
                           this,
                           &DataSource::updateRecordRequested)
                << connect(query, &Query::stateChanged, this, &DataSource::stateChanged)
                << connect(query, &Query::editAboutToBegin, this, &DataSource::editAboutToBegin)
                << connect(query, &Query::dataSetChanged, this, &DataSource::dataSetChanged)
                << connect(query, &Query::recordChanged, this, &DataSource::recordChanged)
                << connect(query, &Query::currentRowChanged, this, &DataSource::currentRowChanged)
                << connect(query,
                           &Query::rowsAboutToBeFetched,
                           this,
                           &DataSource::rowsAboutToBeFetched)
                << connect(query, &Query::rowsFetched, this, &DataSource::rowsFetched);
    }
    emit dataSetChanged();
}

void DataSource::setEnabled(bool on)
{
    m_enabled = on;
    emit dataSetChanged();
}

bool DataSource::edit()
{
    // m_dataSet is a QPointer, so a destroyed query reads as null here and edit returns false.
    if (!m_dataSet || !m_dataSet->isActive())
        return false;
    const DataSetState state = m_dataSet->state();
    if (state == DataSetState::Edit || state == DataSetState::Insert)
        return true;
    if (!m_autoEdit || !m_enabled)
        return false;
    m_dataSet->edit();
    // The state is read back rather than assumed, so the result reports only an edit that actually
    // began.
    return m_dataSet->state() == DataSetState::Edit;
}

} // namespace tavro::db

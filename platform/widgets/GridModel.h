#pragma once

#include "platform/widgets/GridColumn.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace tavro::db {
class DataSource;
class Field;
class Query;
} // namespace tavro::db

namespace tavro::widgets {

// The rows of a data source's data set as a table model: one model column per grid
// column, cells read with Query::valueAt as they are painted (nothing is copied). It
// holds the rows the data set has read and asks it for more as a view scrolls to them
// (canFetchMore / fetchMore), so a large result costs nothing until seen. It resets when rows come or go and
// refreshes the current row when its values change. Without columns of its own it
// shows every visible field, titled with its display label.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit GridModel(QObject *parent = nullptr);

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    db::Query *dataSet() const;

    const QList<GridColumn> &columns() const { return m_columns; }
    void setColumns(const QList<GridColumn> &columns);
    // Whether the columns come from the fields (no columns were set).
    bool hasDefaultColumns() const { return m_defaultColumns; }
    db::Field *fieldOf(int column) const;
    // The cells' alignment: the column's own, or as its field's type says.
    Qt::Alignment cellAlignment(int column) const;

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The footer text of a column: its summary over all rows (read to the end), in its
    // format.
    QString footerText(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Reads every row not read yet; a failure goes to the user.
    void fetchAll();

signals:
    // The columns were set or rebuilt from the fields.
    void columnsChanged();

private:
    void reset();
    void recordChanged(int fieldIndex);
    void buildDefaultColumns();
    void findColumnFields();

    QPointer<db::DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    QList<GridColumn> m_columns;
    // The field index of each column in the open data set (-1: none), found once per
    // open rather than by name for every cell painted.
    QList<int> m_fieldIndexes;
    bool m_defaultColumns = true;
    bool m_readOnly = false;
};

} // namespace tavro::widgets

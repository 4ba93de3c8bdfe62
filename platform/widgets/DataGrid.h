#pragma once

#include "platform/widgets/GridColumn.h"

#include <QMenu>
#include <QPointer>
#include <QTableView>

class QHeaderView;

namespace tavro::db {
class DataSource;
class Field;
class Query;
} // namespace tavro::db

namespace tavro::widgets {

class GridModel;

// What the grids of this layer share: a table view over a GridModel whose current row
// is the data set's current row (both ways), columns with titles, title alignment,
// widths in screen units and visibility, a read-only mode, whole-row selection, a
// title click, a double click, a pop-up menu. Enter is kept by the grid (a dialog's
// default button does not see it): the form's Enter rule moves the column. A key of one
// of the grid's own entries (its actions and its pop-up menu's) pressed in the grid fires
// that entry, even where the window has an entry with the same key.
class DataGrid : public QTableView
{
    Q_OBJECT

public:
    ~DataGrid() override;

    GridModel *gridModel() const { return m_model; }
    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    db::Query *dataSet() const;

    const QList<GridColumn> &columns() const;
    void setColumns(const QList<GridColumn> &columns);
    int columnCount() const { return int(columns().size()); }
    const GridColumn &column(int index) const { return columns().at(index); }
    // The width a column has on screen, in screen units: as the user dragged it or the
    // view fitted it; the designed width while the grid or the column is not shown.
    int shownWidth(int column) const;
    // Changes one column (title, width, visibility...) in place.
    void setColumn(int index, const GridColumn &column);
    int columnIndex(const QString &name) const; // by component name, -1 when none
    db::Field *fieldOf(int column) const;
    // The cells' alignment of a column: its own, or as its field's type says.
    Qt::Alignment cellAlignment(int column) const;

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    bool rowSelect() const;
    void setRowSelect(bool on);

    QMenu *popupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu *menu) { m_popupMenu = menu; }

    // The current cell one visible column to the right, from the last to the first.
    bool selectNextColumn();

    // What an empty grid shows, in the grids' translation when one is loaded.
    static QString noDataText();

signals:
    void titleClicked(int column);
    // A double click anywhere on the rows area, on a row or below the last one.
    void gridDoubleClicked();

protected:
    // A view with a header of its own (bands) passes it here.
    DataGrid(QWidget *parent, QHeaderView *header);

    // Widths and visibility from the columns; views with columns fitted override.
    virtual void applyColumns();

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // The titles and the row height follow the grid's font, which a grid takes from its
    // window when it is put on one.
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The grid's own enabled entry with the key pressed; nullptr when none.
    QAction *ownEntryFor(const QKeyEvent *event) const;
    void followFont();
    void followDataSet(int row);
    void showContextMenu(const QPoint &position);
    void headerClicked(int section);

    GridModel *m_model;
    QPointer<QMenu> m_popupMenu;
    bool m_syncing = false;
};

} // namespace tavro::widgets

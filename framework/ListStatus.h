#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QLabel;
class TF_EntryGrid2;

namespace tavro::widgets {
class DataGrid;
}

// What a list window tells about its rows: the title that orders them carries the sort
// indicator in the direction ordered; a status line under the grid counts the rows
// ("7 registros") and, while a filter is in force, says so ("Filtrada: 3 de 7
// registros"). The counts come from the database, so a long list is not read for them.
class ListStatus : public QObject
{
    Q_OBJECT

public:
    ListStatus(TF_EntryGrid2 *list, tavro::widgets::DataGrid *grid);

    QLabel *statusLine() const { return m_line; }

    // The list was ordered by a click on column's title: ascending the first time,
    // then alternating, as the list's title-click rule orders.
    void sortedBy(int column);
    // Orders the list as its header was saved (the sort column and direction), by the
    // title clicks that give that order; only the first time it is called.
    void restoreSort(const std::function<void(int column)> &clickTitle);

    // Counts again and rewrites the status line now.
    void refresh();

private:
    void refreshLater();
    qlonglong countRows(const QString &statement) const;

    QPointer<TF_EntryGrid2> m_list;
    QPointer<tavro::widgets::DataGrid> m_grid;
    QLabel *m_line = nullptr;
    // The statement as the last title click left it: any other means someone else (the
    // filter) ordered the rows, and the indicator goes.
    QString m_sortedStatement;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_refreshQueued = false;
    bool m_sortRestored = false;
};

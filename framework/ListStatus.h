#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class TF_EntryGrid2;

namespace tavro::db {
class Query;
}
namespace tavro::widgets {
class DataGrid;
}

// What a list window tells about its rows: the title that orders them carries the sort
// indicator in the direction ordered; a status line under the grid counts the rows
// ("7 registros") and, while a filter is in force, says so ("Filtrada: 3 de 7
// registros"). The counts come from the database, so a long list is not read for them;
// after a re-open they are taken once the grid has painted its rows, a slice of rows
// between events, so the window shows and repaints while a long list is counted.
class ListStatus : public QObject
{
    Q_OBJECT

public:
    ListStatus(TF_EntryGrid2 *list, tavro::widgets::DataGrid *grid);
    ~ListStatus() override;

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
    bool eventFilter(QObject *watched, QEvent *event) override;

    void refreshLater();
    void startCounting();
    void countSlice();
    void stopCounting();
    // The statements to count (the rows shown, then all when filtered); empty when the
    // list has no open rows.
    QStringList statementsToCount();
    void showCounts(const QList<qlonglong> &counts);
    std::unique_ptr<tavro::db::Query> openCount(const QString &statement) const;

    QPointer<TF_EntryGrid2> m_list;
    QPointer<tavro::widgets::DataGrid> m_grid;
    QLabel *m_line = nullptr;
    // The statement as the last title click left it: any other means someone else (the
    // filter) ordered the rows, and the indicator goes.
    QString m_sortedStatement;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_refreshQueued = false;
    bool m_waitingForPaint = false;
    bool m_startPending = false; // the statements are read at the first slice
    bool m_sortRestored = false;
    // A count in progress: the statements left, the counts taken, the one being stepped.
    QStringList m_toCount;
    QList<qlonglong> m_counted;
    std::unique_ptr<tavro::db::Query> m_count;
    QTimer m_slices;
};

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QObject;

namespace tavro::db {
class DataSource;
class Query;
class UpdateSql;
} // namespace tavro::db

namespace tavro::widgets {
class DataGrid;
}

namespace tavro::company {

// A column of a list's grid: its field, centred title and starting width.
struct DetailListColumn
{
    const char *field;
    QString title;
    int width;
};

// One list of the company record form, described once: an option list has a query and a
// data source only; a child list of the company also has its table's update statements,
// the sequence of its ids, the values a new row takes, and a read-only grid.
struct DetailListDescription
{
    // The objects built, by their names, and where the form keeps them.
    const char *queryName;
    tavro::db::Query **query;
    const char *sourceName;
    tavro::db::DataSource **source;
    QStringList sql;

    // Child lists only. columns are the inserted ones, the row's id first; modified are
    // those the modify statement writes, found by the id's old value.
    const char *updateName = nullptr;
    tavro::db::UpdateSql **update = nullptr;
    QString table;
    QStringList columns;
    QStringList modified;
    QString sequence;
    // What a new row takes besides its id and the company's code.
    QList<QPair<QString, QString>> newRowValues;
    // A posted row is written and committed at once, on its own.
    bool writtenAtOnce = false;
    std::function<void()> beforePost;
    std::function<void()> afterOpen;
    tavro::widgets::DataGrid *grid = nullptr;
    QList<DetailListColumn> gridColumns;
};

// Turns a description into its query (keys read as floating-point numbers), data source,
// update object (cached updates) and grid over the source, all owned by owner. A child list
// takes the company's code, as companyCode gives it at that moment, every time it opens and
// for every new row; no company reads no rows.
void buildDetailList(QObject *owner,
                     const DetailListDescription &description,
                     const std::function<QVariant()> &companyCode);

// Writes the list's pending changes in a transaction of its own, committed before it
// returns, so that no later save or cancel of other work takes them back. A failed write
// drops the changes from the list and goes on to the caller.
void writeOnItsOwn(tavro::db::Query &list);

// Closes and opens the list again: it reads what is stored now.
void reopen(tavro::db::Query &list);

// Makes the grid show the columns, read-only, whole rows selected, centred titles; a
// table view also fits its columns to its width.
void showReadOnly(tavro::widgets::DataGrid *grid, const QList<DetailListColumn> &shown);

} // namespace tavro::company

#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/RowArena.h"
#include "platform/db/StoredRow.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tavro::db {

class Connection;
class Database;
class UpdateSql;

enum class DataSetState { Inactive, Browse, Edit, Insert };

class Query;
using QueryHandler = std::function<void(Query &)>;

// The handlers a form hangs on a data set; each is optional. A handler that throws
// stops the operation: a before-handler leaves the data set as it was (a before-post
// that aborts leaves the row in edit with its values).
struct QueryEvents
{
    QueryHandler beforeOpen, afterOpen, beforeClose, afterClose;
    QueryHandler beforeInsert, afterInsert, beforeEdit, afterEdit;
    QueryHandler beforePost, afterPost, beforeCancel, afterCancel;
    QueryHandler beforeDelete, afterDelete, beforeScroll, afterScroll;
};

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false;
};

// A statement and the rows it returned, read from the engine as they are needed (a first
// batch on open, more when a grid scrolls to them or code moves past the last one read),
// with an edit buffer, cached updates written
// through an update-statement object, and the events forms hang their rules on.
// The SQL is Oracle SQL held as lines; the connection's dialect translates it.
class Query : public QObject, private PendingReader
{
    Q_OBJECT

public:
    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    QueryEvents events;

    // --- database and statement
    void setDatabaseName(const QString &name);
    const QString &databaseName() const { return m_databaseName; }
    Database *database() const; // throws tavro::Error when no database has that name

    const QStringList &sql() const { return m_sql; }
    // Lines joined, each ended by a line break.
    QString sqlText() const;
    // Changing the statement closes the data set and builds its parameters anew.
    void setSql(const QStringList &lines);
    void setSqlText(const QString &text);
    void addSql(const QString &line);
    void clearSql();

    QList<Param> &params() { return m_params; }
    const QList<Param> &params() const { return m_params; }
    Param &paramByName(const QString &name); // throws tavro::Error when missing
    Param *findParam(const QString &name);

    // --- open, close, run
    void open();
    void close();
    bool isActive() const { return m_state != DataSetState::Inactive; }
    // Taking changes to its current row: being edited or inserted.
    bool isEditing() const
    {
        return m_state == DataSetState::Edit || m_state == DataSetState::Insert;
    }
    void setActive(bool active) { active ? open() : close(); }
    // Runs a statement that returns no rows (or a PL/SQL block).
    void execSql();
    qint64 rowsAffected() const { return m_rowsAffected; }

    // --- fields and values
    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const { return m_fields.at(size_t(index)).get(); }
    Field *findField(const QString &name) const;
    Field &fieldByName(const QString &name) const; // throws tavro::Error when missing
    QStringList fieldNames() const;

    // --- rows read so far and on demand
    // Every row of the result: reads what is left.
    int recordCount();
    bool isEmpty();
    // Rows read so far; a grid shows these and asks for more.
    int fetchedCount() const;
    bool canFetchMore() const { return m_cursor != nullptr; }
    // Reads the next batch of rows; false when none was left.
    bool fetchMore();
    void fetchAll();
    // Bytes the rows read so far hold (their packed values), for measurement.
    qint64 rowBytes() const;

    // --- navigation
    int currentRow() const { return m_current; } // -1 when empty
    void setCurrentRow(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Moves to the first row whose fields (names separated by ';') hold the values.
    bool locate(const QString &fieldNames, const QVariantList &values, LocateOptions options = {});
    // A stored value without moving the cursor (the edit buffer for the current row
    // while editing): for grids. Reads up to the row when it was not read yet.
    QVariant valueAt(int row, int fieldIndex);

    // --- editing
    DataSetState state() const { return m_state; }
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void remove(); // delete the current row
    // Posts when editing or inserting.
    void checkBrowseMode();

    // --- cached updates
    bool cachedUpdates() const { return m_cachedUpdates; }
    void setCachedUpdates(bool on);
    UpdateSql *updateObject() const { return m_updateObject; }
    void setUpdateObject(UpdateSql *updateObject) { m_updateObject = updateObject; }
    bool updatesPending() const;
    // Writes the pending rows through the update object; on a failure nothing of
    // this call stays written and the cache is as it was.
    void applyUpdates();
    // The written rows become the stored ones.
    void commitUpdates();
    // Every pending change is discarded: edited rows come back as read, inserted rows
    // go, deleted rows return.
    void cancelUpdates();
    UpdateStatus updateStatus() const;

    // Used by Field.
    QVariant currentValue(int fieldIndex) const;
    QVariant currentOldValue(int fieldIndex) const;
    void setCurrentValue(int fieldIndex, const QVariant &value);
    bool isCurrentModified(int fieldIndex) const;

signals:
    // Before a post: controls write the text they hold into their fields.
    void updateRecordRequested();
    void stateChanged(tavro::db::DataSetState state);
    // An edit or insert is about to begin: the state is still Browse and the current row
    // the one browsed.
    void editAboutToBegin();
    // Rows or fields came or went (open, close, insert, delete, cancel of updates).
    void dataSetChanged();
    // A value of the current record changed; -1 for the whole record.
    void recordChanged(int fieldIndex);
    void currentRowChanged(int row);
    // Rows first..last (positions) are about to be / were read from the engine and
    // added at the end.
    void rowsAboutToBeFetched(int first, int last);
    void rowsFetched(int first, int last);

private:
    struct EditBuffer;
    struct Cursor;
    struct ColumnLayout;
    enum class Kind { Insert, Modify, Delete };

    Connection &connection() const;
    void requireActive() const;
    void requireEditing(const char *what) const;
    void setState(DataSetState state);
    void bindParams(class Statement &statement,
                    const QStringList &names,
                    const QList<Param> &params) const;
    // The row is a copy: writing may read the rest of the set and move the stored rows.
    void applyRow(StoredRow row, Kind kind);
    void applyRowNow(const StoredRow &row, Kind kind);
    void moveTo(int row);
    void rebuildParams();
    void beginEdit(bool inserting, int position);
    void keepClosedFieldSettings();
    static std::unique_ptr<ColumnLayout> readLayout(const class Statement &statement,
                                                    const QString &engineSql);
    // Reads rows until row is read or none is left; true when row exists.
    bool fetchUpTo(int row);
    int fetchBatch(int count);
    // Steps the cursor for up to count rows; false when the statement has no more.
    static bool readRows(Cursor &cursor, RowArena &arena, int count, RowList &rows);
    void appendFetched(RowList &batch);
    void closeCursor();
    void readRemainingRows() override;
    bool park() override;

    QString m_databaseName;
    QStringList m_sql;
    QList<Param> m_params;
    std::vector<std::unique_ptr<Field>> m_fields;
    // The fields of the last open while closed: a re-open of the same statement takes
    // them back (250 of them cost more than its first screen); another statement files
    // their settings in m_fieldSettings first.
    std::vector<std::unique_ptr<Field>> m_closedFields;
    QHash<QString, int> m_fieldIndexes; // by upper-case name
    // What a form set on the fields (formats, masks, labels) outlives a re-open, as the
    // fields of a form designer do.
    struct FieldSettings
    {
        QString displayFormat, editMask, displayLabel;
        bool visible = true;
        bool readOnly = false;
    };
    QHash<QString, FieldSettings> m_fieldSettings;
    RowArena m_arena; // the rows read; declared before them, so it outlives them
    RowList m_rows;
    RowList m_deleted;
    std::unique_ptr<Cursor> m_cursor;
    std::unique_ptr<ColumnLayout> m_layout;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    DataSetState m_state = DataSetState::Inactive;
    std::unique_ptr<EditBuffer> m_buffer;
    int m_insertPosition = -1;
    bool m_cachedUpdates = false;
    UpdateSql *m_updateObject = nullptr;
    qint64 m_rowsAffected = 0;
};

} // namespace tavro::db

#include "platform/db/Query.h"

#include "platform/core/Errors.h"
#include "platform/db/ProgressWatch.h"
#include "platform/db/QueryRow.h"

#include <QDate>
#include <QTime>

#include <algorithm>

// Reading rows from the open statement on demand, each cell packed in its field's type
// as it is read, once.

namespace tavro::db {

namespace {

// How long a half-read statement stays open after its last read: scrolling on through a
// list runs it once, while a list the user only looks at lets go of the database (a
// moment, well under another session's busy time).
constexpr int kParkingDelayMs = 250;

// Rows read in one go after the first batch; the first batch is one screen.
constexpr int kBatchRows = 256;
constexpr int kAllRows = 4096;

QVariant cellValue(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Kind::Null:
        return {};
    case Cell::Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case Cell::Kind::Float:
        return QVariant(cell.real);
    case Cell::Kind::Text:
        return QVariant(QString::fromUtf8(cell.data, cell.size));
    case Cell::Kind::Blob:
        return QVariant(QByteArray(cell.data, cell.size));
    }
    return {};
}

int digits(const char *text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The engine's date text "yyyy-MM-dd hh:mm:ss" or "yyyy-MM-dd", read without the
// general parser: lists read many.
bool addIsoDate(PackedRowBuilder &builder, const char *text, qsizetype size)
{
    if ((size != 19 && size != 10) || text[4] != '-' || text[7] != '-')
        return false;
    const QDate date(digits(text, 4), digits(text + 5, 2), digits(text + 8, 2));
    if (!date.isValid())
        return false;
    int msecs = 0;
    if (size == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':')
            return false;
        const QTime time(digits(text + 11, 2), digits(text + 14, 2), digits(text + 17, 2));
        if (!time.isValid())
            return false;
        msecs = time.msecsSinceStartOfDay();
    }
    builder.addLocalDateTime(date.toJulianDay(), msecs);
    return true;
}

FieldType typeOfCell(const Cell &cell)
{
    switch (cell.kind) {
    case Cell::Kind::Integer:
        return FieldType::Integer;
    case Cell::Kind::Float:
        return FieldType::Float;
    case Cell::Kind::Blob:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

// Packs a cell as a field of the type holds it.
void addCell(PackedRowBuilder &builder, const Cell &cell, FieldType type)
{
    switch (cell.kind) {
    case Cell::Kind::Null:
        builder.addNull();
        return;
    case Cell::Kind::Integer:
        if (type == FieldType::Integer) {
            builder.addInteger(cell.integer);
            return;
        }
        if (type == FieldType::Float) {
            builder.addFloat(double(cell.integer));
            return;
        }
        break;
    case Cell::Kind::Float:
        if (type == FieldType::Float) {
            builder.addFloat(cell.real);
            return;
        }
        break;
    case Cell::Kind::Text:
        if (type == FieldType::String || type == FieldType::Memo) {
            builder.addText(cell.data, cell.size);
            return;
        }
        if (type == FieldType::DateTime && addIsoDate(builder, cell.data, cell.size))
            return;
        break;
    case Cell::Kind::Blob:
        if (type == FieldType::Blob) {
            builder.addBlob(cell.data, cell.size);
            return;
        }
        break;
    }
    QVariant value = cellValue(cell);
    try {
        value = coerce(value, type);
    } catch (const Error &) {
        // A value the declared type cannot hold is kept as stored.
    }
    builder.addValue(value);
}

} // namespace

bool Query::readRows(Cursor &cursor, RowArena &arena, int count, RowList &rows)
{
    Statement &statement = *cursor.statement;
    const int columns = int(cursor.types.size());
    cursor.cells.resize(size_t(columns));
    cursor.stepping = true;
    try {
        if (cursor.parked) {
            // Parked: the same statement on the same data steps the same rows in the same
            // order, so those read before are stepped past. Rows this session changes
            // meanwhile are read before it writes.
            cursor.parked = false;
            for (qint64 n = 0; n < cursor.stepped; ++n) {
                if (!statement.step()) {
                    cursor.stepping = false;
                    return false;
                }
            }
        }
        for (int n = 0; n < count; ++n) {
            if (!statement.step()) {
                cursor.stepping = false;
                return false;
            }
            ++cursor.stepped;
            cursor.builder.start(columns, &arena);
            // Fewer columns than the layout only where a table changed under the statement,
            // whose rows are read again in their new columns.
            const int readable = std::min(columns, statement.columnCount());
            statement.readCells(cursor.cells.data(), readable);
            for (int c = readable; c < columns; ++c)
                cursor.cells[size_t(c)].kind = Cell::Kind::Null;
            for (int c = 0; c < columns; ++c) {
                const Cell &cell = cursor.cells[size_t(c)];
                FieldType &type = cursor.types[size_t(c)];
                // A column without a declared type takes the type of its first value.
                if (type == FieldType::Unknown && cell.kind != Cell::Kind::Null)
                    type = typeOfCell(cell);
                addCell(cursor.builder, cell, type);
            }
            rows.emplace_back(cursor.builder.finish());
        }
    } catch (...) {
        cursor.stepping = false;
        throw;
    }
    cursor.stepping = false;
    return true;
}

int Query::fetchBatch(int count)
{
    if (!m_cursor || m_cursor->stepping)
        return 0;
    if (m_cursor->parked)
        bindParams(*m_cursor->statement, m_cursor->parameterNames, m_cursor->params);
    RowList batch;
    batch.reserve(size_t(std::min(count, kAllRows)));
    bool more = false;
    try {
        more = readRows(*m_cursor, m_arena, count, batch);
    } catch (...) {
        // What was read before the failure stays; the set ends there.
        closeCursor();
        appendFetched(batch);
        throw;
    }
    if (!more)
        closeCursor();
    else
        m_cursor->scheduleParking();
    appendFetched(batch);
    return int(batch.size());
}

void Query::Cursor::scheduleParking()
{
    if (!parking) {
        parking = std::make_unique<QTimer>();
        parking->setSingleShot(true);
        parking->setInterval(kParkingDelayMs);
        QObject::connect(parking.get(), &QTimer::timeout, [this] { park(); });
    }
    parking->start();
}

bool Query::Cursor::park()
{
    if (parked)
        return true;
    if (stepping)
        return false;
    if (insideProgressWatcher(*connection)) {
        // Window events run while a statement of the connection steps: later.
        if (parking)
            parking->start();
        return false;
    }
    statement->reset();
    parked = true;
    return true;
}

void Query::appendFetched(RowList &batch)
{
    if (batch.empty())
        return;
    const int first = fetchedCount();
    const int last = first + int(batch.size()) - 1;
    emit rowsAboutToBeFetched(first, last);
    m_rows.insert(m_rows.end(),
                  std::make_move_iterator(batch.begin()),
                  std::make_move_iterator(batch.end()));
    emit rowsFetched(first, last);
}

bool Query::fetchMore()
{
    return fetchBatch(kBatchRows) > 0;
}

void Query::fetchAll()
{
    while (fetchBatch(kAllRows) > 0) {
    }
}

bool Query::fetchUpTo(int row)
{
    while (row >= fetchedCount() && fetchBatch(std::max(kBatchRows, row + 1 - fetchedCount()))) {
    }
    return row < fetchedCount();
}

void Query::closeCursor()
{
    if (!m_cursor)
        return;
    std::unique_ptr<Cursor> cursor = std::move(m_cursor);
    cursor->connection->removePendingReader(this);
    cursor->connection->recycle(cursor->sql, std::move(cursor->statement));
}

void Query::readRemainingRows()
{
    if (m_cursor && !m_cursor->stepping)
        fetchAll();
}

bool Query::park()
{
    return !m_cursor || m_cursor->park();
}

int Query::fetchedCount() const
{
    return int(m_rows.size());
}

int Query::recordCount()
{
    fetchAll();
    return fetchedCount();
}

bool Query::isEmpty()
{
    return !fetchUpTo(0);
}

qint64 Query::rowBytes() const
{
    qint64 bytes = 0;
    for (const StoredRow &row : m_rows) {
        bytes += row.values().byteSize();
        if (!row.oldValues().sharesBlockWith(row.values()))
            bytes += row.oldValues().byteSize();
    }
    return bytes;
}

} // namespace tavro::db

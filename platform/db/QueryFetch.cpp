#include "platform/db/Query.h"

#include "platform/db/ProgressWatch.h"
#include "platform/db/QueryRow.h"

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

} // namespace

bool Query::readRows(Cursor &cursor, RowArena &arena, int count, RowList &rows)
{
    Statement &statement = *cursor.statement;
    const int columns = int(cursor.types.size());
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
            statement.packCells(cursor.builder, cursor.types.data(), readable);
            for (int c = readable; c < columns; ++c)
                cursor.builder.addNull();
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

/*
 * Packs a row of QVariant values into one compact byte block and reads single cells back out of
 * it. PackedRowBuilder writes cells in column order, into a reusable scratch buffer or a RowArena
 * reservation. finish() pads missing columns with nulls and writes the column count, then hands
 * the bytes to a PackedRow. The PackedRow gets either a tagged arena pointer or a malloc'd copy
 * behind a reference-counted HeapPrefix. A block is the column count, one 32-bit checkpoint offset
 * per sixteen columns after the first sixteen, then the cells, each a tag byte followed by a
 * varint or raw bytes. The builder must be driven by start(), the adds in column order, then
 * finish().
 */
#include "platform/db/PackedRow.h"

#include "platform/db/RowArena.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tavro::db {

namespace {

// The low three bits of a cell's tag byte say its kind; the high five hold a small number
// (a whole number, or the length of a text), kSmallEscape when it follows as a varint.
enum Kind : std::uint8_t { Null, Integer, Float, Text, Blob, DateTime, Other };
// Three kind bits leave five bits for a number of 0 to 31. Numbers 0 to 30 sit in the tag itself,
// and 31 means a varint follows holding the number minus 31.
constexpr int kKindBits = 3;
constexpr std::uint8_t kKindMask = (1 << kKindBits) - 1;
constexpr std::uint64_t kSmallEscape = 31;

// A checkpoint every this many columns keeps reading a cell short on wide rows.
constexpr int kCheckpointEvery = 16;
// A DateTime cell stores julianDay * kMsecsPerDay + msecsOfDay.
constexpr qint64 kMsecsPerDay = 86400000;
// A 64-bit value in seven-bit groups needs at most ten bytes.
constexpr size_t kMaxVarint = 10;
// The largest cell but for its bytes: a tag and a varint.
constexpr size_t kMaxCellHead = 1 + kMaxVarint;

static_assert(RowArena::kAlignment % 4 == 0, "the low two bits of a block's address are tags");

// The most columns a row holds.
constexpr int kMaxColumns = 0x7fff;
using Offset = std::uint32_t;

std::uint64_t zigzag(qint64 value)
{
    // Zigzag keeps small magnitudes small whatever their sign: 0→0, -1→1, 1→2, -2→3. The shift by
    // 63 yields all ones for a negative value.
    return (std::uint64_t(value) << 1) ^ std::uint64_t(value >> 63);
}

qint64 unzigzag(std::uint64_t value)
{
    // The low bit carries the sign: 5 gives 2 ^ -1 = -3.
    return qint64(value >> 1) ^ -qint64(value & 1);
}

std::uint64_t readVarint(const std::uint8_t *&p)
{
    std::uint64_t value = 0;
    int shift = 0;
    // Seven bits per byte, least significant group first, with the high bit meaning "more
    // follows". For example, 300 is stored as 0xAC 0x02.
    while (*p & 0x80) {
        value |= std::uint64_t(*p++ & 0x7f) << shift;
        shift += 7;
    }
    value |= std::uint64_t(*p++) << shift;
    return value;
}

std::uint8_t *putVarint(std::uint8_t *p, std::uint64_t value)
{
    while (value >= 0x80) {
        *p++ = std::uint8_t(value | 0x80);
        value >>= 7;
    }
    *p++ = std::uint8_t(value);
    return p;
}

// A tag with its small number, the number's varint after it when it does not fit.
std::uint8_t *putTag(std::uint8_t *p, std::uint8_t kind, std::uint64_t number)
{
    // A text of 40 bytes takes the escape tag (31 << 3 | Text), then a varint of 9.
    if (number < kSmallEscape) {
        *p++ = std::uint8_t(kind | (number << kKindBits));
        return p;
    }
    *p++ = std::uint8_t(kind | (kSmallEscape << kKindBits));
    return putVarint(p, number - kSmallEscape);
}

// The small number of the tag just read; p is past the tag.
std::uint64_t readNumber(std::uint8_t tag, const std::uint8_t *&p)
{
    const std::uint64_t small = tag >> kKindBits;
    return small < kSmallEscape ? small : kSmallEscape + readVarint(p);
}

// The column count opens a block: one byte below 128 columns, else two (the first with its
// high bit set).
constexpr int kOneByteColumns = 0x80;

size_t countBytes(int columns)
{
    // 200 columns are stored as 0xC8 0x01: the low seven bits go in the first byte with its high
    // bit set, and 200 >> 7 = 1 goes in the second.
    return columns < kOneByteColumns ? 1 : 2;
}

int columnsOf(const std::uint8_t *block)
{
    if (block[0] < kOneByteColumns)
        return block[0];
    return (block[0] & (kOneByteColumns - 1)) | (int(block[1]) << 7);
}

void putColumns(std::uint8_t *block, int columns)
{
    if (columns < kOneByteColumns) {
        block[0] = std::uint8_t(columns);
        return;
    }
    block[0] = std::uint8_t(kOneByteColumns | (columns & (kOneByteColumns - 1)));
    block[1] = std::uint8_t(columns >> 7);
}

int checkpointsFor(int columns)
{
    // Column 0 needs no checkpoint, because cells start right after the header. So 16 columns need
    // 0 checkpoints, 17 need 1, and 33 need 2.
    return columns > 0 ? (columns - 1) / kCheckpointEvery : 0;
}

size_t headerBytes(int columns)
{
    return countBytes(columns) + size_t(checkpointsFor(columns)) * sizeof(Offset);
}

// Where the checkpoint before column (a multiple of kCheckpointEvery) is kept.
size_t checkpointAt(int columns, int column)
{
    // Column 16 uses slot 0, column 32 uses slot 1, and so on.
    return countBytes(columns) + size_t(column / kCheckpointEvery - 1) * sizeof(Offset);
}

// The cell after the one at p.
const std::uint8_t *skipCell(const std::uint8_t *p)
{
    const std::uint8_t tag = *p++;
    // The layout mirrors value(). An Integer's zigzagged value is the tag's number. A DateTime is
    // a bare tag and a varint. A Float is eight raw bytes. Text, Blob and Other are a length
    // followed by that many bytes.
    switch (tag & kKindMask) {
    case Null:
        return p;
    case Integer:
        readNumber(tag, p);
        return p;
    case DateTime:
        readVarint(p);
        return p;
    case Float:
        return p + sizeof(double);
    default: {
        const std::uint64_t size = readNumber(tag, p);
        return p + size;
    }
    }
}

} // namespace

// Before a heap block: the copies sharing it and the block's bytes.
struct PackedRow::HeapPrefix
{
    // refs counts the PackedRow copies sharing the block; size is the block's bytes, not counting
    // this prefix.
    int refs;
    std::uint32_t size;
};

PackedRow::HeapPrefix *PackedRow::heapPrefix() const
{
    // A counted row's bits point just past its prefix. Rows that are not counted get nullptr, and
    // byteSize then measures them by walking the cells.
    return isCounted() ? reinterpret_cast<HeapPrefix *>(m_bits) - 1 : nullptr;
}

void PackedRow::addCopy() const noexcept
{
    // Only for counted rows, since the prefix is used without a null check.
    ++heapPrefix()->refs;
}

void PackedRow::dropCopy() noexcept
{
    HeapPrefix *prefix = heapPrefix();
    // The last copy frees the whole allocation, which begins at the prefix.
    if (--prefix->refs == 0)
        std::free(prefix);
}

PackedRow &PackedRow::operator=(const PackedRow &other) noexcept
{
    // Copy-and-swap: copy takes other's block, and this row's old bits move into copy, to be
    // released when copy is destroyed.
    PackedRow copy(other);
    std::swap(m_bits, copy.m_bits);
    return *this;
}

PackedRow PackedRow::fromValues(const QList<QVariant> &values)
{
    PackedRowBuilder builder;
    // fromValues passes no arena, so the row always ends up in its own heap allocation.
    builder.start(int(values.size()));
    for (const QVariant &value : values)
        builder.addValue(value);
    return builder.finish();
}

int PackedRow::columnCount() const
{
    // A row with no bits is empty, with zero columns.
    return m_bits ? columnsOf(block()) : 0;
}

qsizetype PackedRow::byteSize() const
{
    if (!m_bits)
        return 0;
    // A heap row's size includes its prefix; any other row is measured from the block start to the
    // end of its last cell.
    if (const HeapPrefix *prefix = heapPrefix())
        return qsizetype(sizeof(HeapPrefix) + prefix->size);
    const int columns = columnsOf(block());
    const std::uint8_t *end = columns > 0 ? skipCell(cellAt(columns - 1))
                                          : block() + headerBytes(0);
    return qsizetype(end - block());
}

const std::uint8_t *PackedRow::cellAt(int column) const
{
    if (!m_bits)
        return nullptr;
    const std::uint8_t *start = block();
    const int columns = columnsOf(start);
    if (column < 0 || column >= columns)
        return nullptr;
    const std::uint8_t *p = start + headerBytes(columns);
    // first is the nearest checkpoint at or below the column. Column 37 reads slot 1 for column
    // 32, then skips five cells instead of 37.
    const int first = column - column % kCheckpointEvery;
    if (first > 0) {
        Offset offset;
        std::memcpy(&offset, start + checkpointAt(columns, first), sizeof offset);
        // Checkpoint offsets count from the first cell, not from the block start.
        p += offset;
    }
    for (int c = first; c < column; ++c)
        p = skipCell(p);
    return p;
}

bool PackedRow::isNullAt(int column) const
{
    const std::uint8_t *p = cellAt(column);
    // A column out of range reads as null.
    return !p || (*p & kKindMask) == Null;
}

QVariant PackedRow::value(int column) const
{
    const std::uint8_t *p = cellAt(column);
    if (!p)
        return {};
    const std::uint8_t tag = *p++;
    switch (tag & kKindMask) {
    case Null:
        return {};
    case Integer:
        // Small integers take one byte: -3 zigzags to 5, giving tag 5 << 3 | Integer = 0x29.
        return QVariant(qlonglong(unzigzag(readNumber(tag, p))));
    case Float: {
        double value;
        std::memcpy(&value, p, sizeof value);
        return QVariant(value);
    }
    case DateTime: {
        const qint64 stamp = unzigzag(readVarint(p));
        // Division truncates toward zero, so a negative stamp is corrected to floor. A stamp of -1
        // becomes day -1 at 86399999 msecs.
        qint64 day = stamp / kMsecsPerDay;
        qint64 msecs = stamp % kMsecsPerDay;
        if (msecs < 0) {
            msecs += kMsecsPerDay;
            --day;
        }
        return QVariant(
            QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(msecs))));
    }
    case Text: {
        const auto size = qsizetype(readNumber(tag, p));
        // The length counts UTF-8 bytes, not characters.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(p), size));
    }
    case Blob: {
        const auto size = qsizetype(readNumber(tag, p));
        return QVariant(QByteArray(reinterpret_cast<const char *>(p), size));
    }
    default: {
        const auto size = qsizetype(readNumber(tag, p));
        // bytes borrows the cell without copying; the stream has read the value before this call
        // returns.
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(p), size);
        QDataStream stream(bytes);
        QVariant value;
        stream >> value;
        return value;
    }
    }
}

QList<QVariant> PackedRow::values() const
{
    QList<QVariant> result;
    const int columns = columnCount();
    result.reserve(columns);
    for (int c = 0; c < columns; ++c)
        result.append(value(c));
    return result;
}

// --- builder -------------------------------------------------------------------------

void PackedRowBuilder::start(int columns, RowArena *arena)
{
    // More than either engine returns (SQLite's limit at most, PostgreSQL's 1,664).
    Q_ASSERT(columns <= kMaxColumns);
    // m_untilCheckpoint starts at 16, so the first checkpoint is written before column 16.
    m_columns = columns;
    m_column = 0;
    m_untilCheckpoint = kCheckpointEvery;
    m_header = headerBytes(columns);
    m_arena = arena;
    // Room for a row like the last one, so that most rows never move.
    const size_t expected = m_header + std::max(m_lastSize + m_lastSize / 2, size_t(columns) * 2);
    size_t capacity = 0;
    if (arena) {
        m_base = reinterpret_cast<std::uint8_t *>(arena->reserve(expected, capacity));
    } else {
        // The scratch buffer only ever grows, and it is reused row after row.
        if (m_bytes.size() < expected)
            m_bytes.resize(expected);
        m_base = m_bytes.data();
        capacity = m_bytes.size();
    }
    // Cells start after the header room. The checkpoints are filled in by beginCell and the count
    // by finish.
    m_end = m_base + m_header;
    m_limit = m_base + capacity;
}

void PackedRowBuilder::grow(size_t needed)
{
    const size_t written = size_t(m_end - m_base);
    // Capacity at least doubles, plus 64, so a row that keeps overflowing moves only a few times.
    // The bytes already written are copied only when the arena hands back a different address.
    const size_t wanted = std::max(needed, size_t(m_limit - m_base) * 2 + 64);
    if (m_arena) {
        size_t available = 0;
        auto *moved = reinterpret_cast<std::uint8_t *>(m_arena->reserve(wanted, available));
        if (moved != m_base)
            std::memcpy(moved, m_base, written);
        m_base = moved;
        m_limit = moved + available;
    } else {
        m_bytes.resize(wanted);
        m_base = m_bytes.data();
        m_limit = m_base + m_bytes.size();
    }
    m_end = m_base + written;
}

std::uint8_t *PackedRowBuilder::beginCell(size_t bytes)
{
    // The post-decrement hits zero just as sixteen cells have passed since the last checkpoint.
    // The 17th cell, m_column 16, writes slot 0, and the counter restarts at 15 so that slot 1 is
    // written at column 32.
    if (m_untilCheckpoint-- == 0) {
        const auto offset = Offset(m_end - m_base - m_header);
        std::memcpy(m_base + checkpointAt(m_columns, m_column), &offset, sizeof offset);
        m_untilCheckpoint = kCheckpointEvery - 1;
    }
    ++m_column;
    // bytes is an upper bound on the cell. Reserving it up front lets putTag and putVarint write
    // without checking bounds, which is why kMaxCellHead is requested for any tag with a varint.
    if (size_t(m_limit - m_end) < bytes)
        grow(size_t(m_end - m_base) + bytes);
    return m_end;
}

void PackedRowBuilder::addNull()
{
    std::uint8_t *p = beginCell(1);
    *p = Null;
    m_end = p + 1;
}

void PackedRowBuilder::addInteger(qint64 value)
{
    m_end = putTag(beginCell(kMaxCellHead), Integer, zigzag(value));
}

void PackedRowBuilder::addFloat(double value)
{
    std::uint8_t *p = beginCell(1 + sizeof value);
    *p++ = Float;
    std::memcpy(p, &value, sizeof value);
    m_end = p + sizeof value;
}

void PackedRowBuilder::addText(const char *utf8, qsizetype size)
{
    addBytesCell(Text, utf8, size);
}

void PackedRowBuilder::addBlob(const char *data, qsizetype size)
{
    addBytesCell(Blob, data, size);
}

void PackedRowBuilder::addBytesCell(std::uint8_t tag, const char *data, qsizetype size)
{
    std::uint8_t *p = putTag(beginCell(kMaxCellHead + size_t(size)), tag, std::uint64_t(size));
    if (size > 0)
        std::memcpy(p, data, size_t(size));
    // For an empty text or blob, the cell is just its tag.
    m_end = p + size;
}

void PackedRowBuilder::addDateTime(const QDateTime &value)
{
    if (!value.isValid()) {
        // An invalid QDateTime is passed to addValue, which stores it as an Other cell through
        // QDataStream.
        addValue(QVariant(value));
        return;
    }
    // Held as the local wall-clock time, as the engines store dates.
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    // Any time spec is converted to local time, so the cell carries no zone and reads back as a
    // local QDateTime.
    addLocalDateTime(local.date().toJulianDay(), local.time().msecsSinceStartOfDay());
}

void PackedRowBuilder::addLocalDateTime(qint64 julianDay, int msecsOfDay)
{
    std::uint8_t *p = beginCell(kMaxCellHead);
    *p++ = DateTime;
    // Stored as zigzagged milliseconds since Julian day 0; value() splits it back into day and
    // time.
    m_end = putVarint(p, zigzag(julianDay * kMsecsPerDay + msecsOfDay));
}

void PackedRowBuilder::addValue(const QVariant &value)
{
    if (!value.isValid()) {
        addNull();
        return;
    }
    // Only these types get native cells; UInt fits in qint64. Every other type becomes an Other
    // cell, which value() restores through QDataStream.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
        addInteger(value.toLongLong());
        return;
    case QMetaType::Double:
        addFloat(value.toDouble());
        return;
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        addText(utf8.constData(), utf8.size());
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        addBlob(bytes.constData(), bytes.size());
        return;
    }
    case QMetaType::QDateTime:
        if (value.toDateTime().isValid()) {
            addDateTime(value.toDateTime());
            return;
        }
        break;
    default:
        break;
    }
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << value;
    }
    addBytesCell(Other, bytes.constData(), bytes.size());
}

PackedRow PackedRowBuilder::finish()
{
    // Padding with nulls keeps the number of cells equal to the count written next.
    while (m_column < m_columns)
        addNull();
    // The count goes last, into the block's first bytes, which start() left free.
    putColumns(m_base, m_columns);
    const size_t total = size_t(m_end - m_base);
    PackedRow row;
    if (m_arena) {
        m_arena->commit(total);
        // Arena rows are the tagged address itself, with no prefix and no count.
        row.m_bits = reinterpret_cast<std::uintptr_t>(m_base) | PackedRow::kInArena;
    } else {
        // Heap rows get a fresh allocation of exact size, prefix first, so the scratch buffer can
        // serve the next row.
        void *memory = std::malloc(sizeof(PackedRow::HeapPrefix) + total);
        if (!memory)
            throw std::bad_alloc();
        auto *prefix = static_cast<PackedRow::HeapPrefix *>(memory);
        prefix->refs = 1;
        prefix->size = std::uint32_t(total);
        std::memcpy(prefix + 1, m_base, total);
        row.m_bits = reinterpret_cast<std::uintptr_t>(prefix + 1);
    }
    // Only cell bytes are remembered, and they feed the next start()'s size estimate.
    m_lastSize = total - m_header;
    m_arena = nullptr;
    // The builder is cleared and needs start() again before the next row.
    m_base = m_end = m_limit = nullptr;
    return row;
}

} // namespace tavro::db

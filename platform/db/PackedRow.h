#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QVariant>

#include <cstdint>
#include <utility>
#include <vector>

namespace tavro::db {

// One row's values packed into a single block: the column count, a checkpoint every 16
// columns, then a tag byte per cell followed by the value's own bytes. A small whole number
// and the length of a short text live in the tag byte itself; larger ones follow it as a
// variable-length integer; a float takes eight bytes, a date a variable-length integer,
// text its UTF-8 bytes. Texts become QString only when a cell is read.
//
// A block is either in a RowArena (the rows a data set read: no count of copies, freed
// with the arena) or on the heap (values written by an edit: copies share it, counted).
// Copies share the block, so the values as read and the current values of a row are one
// block until the row is edited. Not thread-safe, as the data sets that hold it.
class RowArena;

class PackedRow
{
public:
    PackedRow() = default;
    PackedRow(const PackedRow &other) noexcept
        : m_bits(other.m_bits)
    {
        if (isCounted())
            addCopy();
    }
    PackedRow(PackedRow &&other) noexcept
        : m_bits(other.m_bits)
    {
        other.m_bits = 0;
    }
    PackedRow &operator=(const PackedRow &other) noexcept;
    PackedRow &operator=(PackedRow &&other) noexcept
    {
        std::swap(m_bits, other.m_bits);
        return *this;
    }
    ~PackedRow()
    {
        if (isCounted())
            dropCopy();
    }

    // Packs values as they are (null, qlonglong, double, QString, QDateTime, QByteArray;
    // anything else is kept through QVariant's own serialisation).
    static PackedRow fromValues(const QList<QVariant> &values);

    int columnCount() const;
    // The value of a column; null beyond the last column.
    QVariant value(int column) const;
    bool isNullAt(int column) const;
    QList<QVariant> values() const;

    // Bytes the row holds: its block, and for a heap block the count of copies beside it.
    qsizetype byteSize() const;
    bool sharesBlockWith(const PackedRow &other) const { return m_bits == other.m_bits; }

private:
    friend class PackedRowBuilder;
    friend class StoredRow;
    struct HeapPrefix;

    // Set in m_bits for a block in an arena. Blocks are at least four-byte aligned, so the
    // lowest bit is never set: a holder may use it as a tag of its own (StoredRow).
    static constexpr std::uintptr_t kInArena = 2;
    static constexpr std::uintptr_t kFreeBit = 1;

    const std::uint8_t *block() const
    {
        return reinterpret_cast<const std::uint8_t *>(m_bits & ~kInArena);
    }
    // A heap block, whose copies are counted.
    bool isCounted() const { return m_bits && !(m_bits & kInArena); }
    HeapPrefix *heapPrefix() const;
    void addCopy() const noexcept;
    void dropCopy() noexcept;
    const std::uint8_t *cellAt(int column) const;

    std::uintptr_t m_bits = 0; // the block's address, kInArena set for an arena's
};

// Builds packed rows cell by cell, left to right; reused for every row of a read.
class PackedRowBuilder
{
public:
    // With an arena the row is written in place in its memory (no copy at the end); such a
    // row and its copies must go before the arena is cleared.
    void start(int columns, RowArena *arena = nullptr);
    void addNull();
    void addInteger(qint64 value);
    void addFloat(double value);
    void addText(const char *utf8, qsizetype size);
    void addBlob(const char *data, qsizetype size);
    void addDateTime(const QDateTime &value);
    // A local wall-clock time as a Julian day and milliseconds since midnight.
    void addLocalDateTime(qint64 julianDay, int msecsOfDay);
    // Any value, packed by its type.
    void addValue(const QVariant &value);
    PackedRow finish();

private:
    // Room for a cell of up to bytes; its start.
    std::uint8_t *beginCell(size_t bytes);
    void addBytesCell(std::uint8_t tag, const char *data, qsizetype size);

    void grow(size_t needed);

    std::vector<std::uint8_t> m_bytes; // without an arena; capacity kept from row to row
    RowArena *m_arena = nullptr;
    std::uint8_t *m_base = nullptr; // where the block is written: header, then cells
    std::uint8_t *m_end = nullptr;  // end of the cells written
    std::uint8_t *m_limit = nullptr;
    size_t m_header = 0; // bytes of the column count and the checkpoints
    size_t m_lastSize = 0;
    int m_columns = 0;
    int m_column = 0;
    int m_untilCheckpoint = 0;
};

} // namespace tavro::db

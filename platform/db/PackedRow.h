#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace tavro::db {

// One row's values packed into a single block: a tag byte per cell followed by the
// value's own bytes (nothing for NULL, a variable-length integer for a whole number or a
// date, eight bytes for a float, UTF-8 bytes for text). Texts become QString only when a
// cell is read. Copies share the block, so the values as read and the current values of
// a row are one block until the row is edited. Not thread-safe, as the data sets that
// hold it.
class RowArena;

class PackedRow
{
public:
    PackedRow() = default;
    PackedRow(const PackedRow &other) noexcept;
    PackedRow(PackedRow &&other) noexcept
        : m_block(other.m_block)
    {
        other.m_block = nullptr;
    }
    PackedRow &operator=(const PackedRow &other) noexcept;
    PackedRow &operator=(PackedRow &&other) noexcept;
    ~PackedRow();

    // Packs values as they are (null, qlonglong, double, QString, QDateTime, QByteArray;
    // anything else is kept through QVariant's own serialisation).
    static PackedRow fromValues(const QList<QVariant> &values);

    int columnCount() const;
    // The value of a column; null beyond the last column.
    QVariant value(int column) const;
    bool isNullAt(int column) const;
    QList<QVariant> values() const;

    // Bytes of the block, header included.
    qsizetype byteSize() const;
    bool sharesBlockWith(const PackedRow &other) const { return m_block == other.m_block; }

private:
    friend class PackedRowBuilder;
    struct Block;

    const std::uint8_t *cellAt(int column) const;

    Block *m_block = nullptr;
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
    // Starts a cell with its tag, room made for extra bytes after it.
    std::uint8_t *beginCell(std::uint8_t tag, size_t extra);
    static std::uint8_t *putVarint(std::uint8_t *p, std::uint64_t value);
    void addBytesCell(std::uint8_t tag, const char *data, qsizetype size);

    void grow(size_t needed);
    std::uint8_t *cells() { return m_base + m_header; }

    std::vector<std::uint8_t> m_bytes; // without an arena; capacity kept from row to row
    RowArena *m_arena = nullptr;
    std::uint8_t *m_base = nullptr; // where the block is written: header, then cells
    size_t m_capacity = 0;
    size_t m_header = 0;
    size_t m_size = 0; // bytes of cells
    size_t m_lastSize = 0;
    std::vector<std::uint32_t> m_checkpoints;
    int m_columns = 0;
    int m_column = 0;
    int m_untilCheckpoint = 0;
};

} // namespace tavro::db

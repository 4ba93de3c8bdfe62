#pragma once

#include "platform/db/HugePages.h"
#include "platform/db/PackedRow.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace tavro::db {

// How a row of the cache stands against the database.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// A row a data set holds: its current values, its values as read (or as last written), how
// it stands against the database and, once deleted, where it stood. A row as read is one
// word, its packed values, which both its current and its stored values are; a row that was
// edited, inserted or deleted keeps the rest in a record of its own until it is as read
// again. A million rows read then cost a word each beside their values.
class StoredRow
{
public:
    StoredRow() = default;
    // A row as read: unmodified, its stored values its current ones.
    explicit StoredRow(PackedRow values) noexcept
        : m_row(std::move(values))
    {}
    StoredRow(const StoredRow &other);
    StoredRow(StoredRow &&other) noexcept { std::swap(m_row.m_bits, other.m_row.m_bits); }
    StoredRow &operator=(const StoredRow &other);
    StoredRow &operator=(StoredRow &&other) noexcept
    {
        std::swap(m_row.m_bits, other.m_row.m_bits);
        return *this;
    }
    ~StoredRow()
    {
        if (!isPlain())
            release();
    }

    const PackedRow &values() const { return isPlain() ? m_row : change()->values; }
    const PackedRow &oldValues() const { return isPlain() ? m_row : change()->oldValues; }
    UpdateStatus status() const { return isPlain() ? UpdateStatus::Unmodified : change()->status; }
    // Where a deleted row stood (0 unless set).
    int position() const { return isPlain() ? 0 : change()->position; }

    void setValues(const PackedRow &values);
    void setOldValues(const PackedRow &values);
    void setStatus(UpdateStatus status);
    void setPosition(int position);

    // Whether the row is held in one word (as read, or as written and stored).
    bool isPlain() const { return !(m_row.m_bits & PackedRow::kFreeBit); }

private:
    struct Change
    {
        PackedRow values;
        PackedRow oldValues;
        UpdateStatus status = UpdateStatus::Unmodified;
        int position = 0;
    };
    Change *change() const
    {
        return reinterpret_cast<Change *>(m_row.m_bits & ~PackedRow::kFreeBit);
    }
    // The record of the row's changes, made when the row had none.
    Change &changeForWrite();
    // Back to one word when the record says no more than the values do.
    void settle();
    // Frees the record of a row that has one.
    void release() noexcept;

    // The row's values, or its Change's address with kFreeBit set.
    PackedRow m_row;
};

// The rows of a data set, in huge pages once they are many.
using RowList = std::vector<StoredRow, hugepages::Allocator<StoredRow>>;

} // namespace tavro::db

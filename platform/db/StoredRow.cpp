/*
 * A plain row is just its PackedRow. Any change moves the values, old values, status and position
 * into a heap Change, whose address is tagged with kFreeBit. Each setter skips the record when
 * nothing would change and otherwise writes through changeForWrite. settle() then folds the record
 * back to one word once it matches a row as read.
 */
#include "platform/db/StoredRow.h"

namespace tavro::db {

StoredRow::StoredRow(const StoredRow &other)
{
    // A record is never shared: copying a changed row copies its Change, so each StoredRow frees
    // only its own.
    if (other.isPlain())
        m_row = other.m_row;
    else
        m_row.m_bits = reinterpret_cast<std::uintptr_t>(new Change(*other.change()))
                       | PackedRow::kFreeBit;
}

StoredRow &StoredRow::operator=(const StoredRow &other)
{
    if (this != &other) {
        StoredRow copy(other);
        std::swap(m_row.m_bits, copy.m_row.m_bits);
    }
    return *this;
}

void StoredRow::release() noexcept
{
    Change *record = change();
    // The word is not a PackedRow's: it must not reach m_row's destructor.
    m_row.m_bits = 0;
    delete record;
}

StoredRow::Change &StoredRow::changeForWrite()
{
    if (!isPlain())
        return *change();
    auto *record = new Change{m_row, m_row, UpdateStatus::Unmodified, 0};
    m_row = PackedRow();
    m_row.m_bits = reinterpret_cast<std::uintptr_t>(record) | PackedRow::kFreeBit;
    return *record;
}

void StoredRow::settle()
{
    if (isPlain())
        return;
    const Change &record = *change();
    // Only an unmodified row at position 0 whose two value sets share one block can become plain
    // again.
    if (record.status != UpdateStatus::Unmodified || record.position != 0
        || !record.values.sharesBlockWith(record.oldValues))
        return;
    PackedRow values = record.values;
    release();
    m_row = std::move(values);
}

void StoredRow::setValues(const PackedRow &values)
{
    if (isPlain() && values.sharesBlockWith(m_row))
        return;
    changeForWrite().values = values;
    settle();
}

void StoredRow::setOldValues(const PackedRow &values)
{
    if (isPlain() && values.sharesBlockWith(m_row))
        return;
    changeForWrite().oldValues = values;
    settle();
}

void StoredRow::setStatus(UpdateStatus status)
{
    if (isPlain() && status == UpdateStatus::Unmodified)
        return;
    changeForWrite().status = status;
    settle();
}

void StoredRow::setPosition(int position)
{
    if (isPlain() && position == 0)
        return;
    changeForWrite().position = position;
    settle();
}

} // namespace tavro::db

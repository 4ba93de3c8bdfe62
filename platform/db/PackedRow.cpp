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

enum Tag : std::uint8_t { Null, Integer, Float, Text, Blob, DateTime, Other };

// A checkpoint every this many columns keeps reading a cell short on wide rows.
constexpr int kCheckpointEvery = 16;
constexpr qint64 kMsecsPerDay = 86400000;
constexpr size_t kMaxVarint = 10;

std::uint64_t zigzag(qint64 value)
{
    return (std::uint64_t(value) << 1) ^ std::uint64_t(value >> 63);
}

qint64 unzigzag(std::uint64_t value)
{
    return qint64(value >> 1) ^ -qint64(value & 1);
}

std::uint64_t readVarint(const std::uint8_t *&p)
{
    std::uint64_t value = 0;
    int shift = 0;
    while (*p & 0x80) {
        value |= std::uint64_t(*p++ & 0x7f) << shift;
        shift += 7;
    }
    value |= std::uint64_t(*p++) << shift;
    return value;
}

// The cell after the one at p.
const std::uint8_t *skipCell(const std::uint8_t *p)
{
    switch (*p++) {
    case Null:
        return p;
    case Integer:
    case DateTime:
        readVarint(p);
        return p;
    case Float:
        return p + sizeof(double);
    default: {
        const std::uint64_t size = readVarint(p);
        return p + size;
    }
    }
}

} // namespace

struct PackedRow::Block
{
    int refs;           // copies sharing the block; never freed when in an arena
    std::uint32_t size; // bytes of cells
    std::uint16_t columns;
    std::uint16_t checkpoints; // offsets of columns 16, 32, ... follow the header
    bool inArena;
    std::uint32_t *checkpointData() { return reinterpret_cast<std::uint32_t *>(this + 1); }
    const std::uint32_t *checkpointData() const
    {
        return reinterpret_cast<const std::uint32_t *>(this + 1);
    }
    const std::uint8_t *cells() const
    {
        return reinterpret_cast<const std::uint8_t *>(checkpointData() + checkpoints);
    }
};

PackedRow::PackedRow(const PackedRow &other) noexcept
    : m_block(other.m_block)
{
    if (m_block)
        ++m_block->refs;
}

PackedRow &PackedRow::operator=(const PackedRow &other) noexcept
{
    PackedRow copy(other);
    std::swap(m_block, copy.m_block);
    return *this;
}

PackedRow &PackedRow::operator=(PackedRow &&other) noexcept
{
    std::swap(m_block, other.m_block);
    return *this;
}

PackedRow::~PackedRow()
{
    if (m_block && --m_block->refs == 0 && !m_block->inArena)
        std::free(m_block);
}

PackedRow PackedRow::fromValues(const QList<QVariant> &values)
{
    PackedRowBuilder builder;
    builder.start(int(values.size()));
    for (const QVariant &value : values)
        builder.addValue(value);
    return builder.finish();
}

int PackedRow::columnCount() const
{
    return m_block ? m_block->columns : 0;
}

qsizetype PackedRow::byteSize() const
{
    if (!m_block)
        return 0;
    return qsizetype(sizeof(Block) + m_block->checkpoints * sizeof(std::uint32_t) + m_block->size);
}

const std::uint8_t *PackedRow::cellAt(int column) const
{
    if (!m_block || column < 0 || column >= m_block->columns)
        return nullptr;
    const int checkpoint = column / kCheckpointEvery;
    const std::uint8_t *p = m_block->cells();
    if (checkpoint > 0)
        p += m_block->checkpointData()[checkpoint - 1];
    for (int c = checkpoint * kCheckpointEvery; c < column; ++c)
        p = skipCell(p);
    return p;
}

bool PackedRow::isNullAt(int column) const
{
    const std::uint8_t *p = cellAt(column);
    return !p || *p == Null;
}

QVariant PackedRow::value(int column) const
{
    const std::uint8_t *p = cellAt(column);
    if (!p)
        return {};
    switch (*p++) {
    case Null:
        return {};
    case Integer:
        return QVariant(qlonglong(unzigzag(readVarint(p))));
    case Float: {
        double value;
        std::memcpy(&value, p, sizeof value);
        return QVariant(value);
    }
    case DateTime: {
        const qint64 stamp = unzigzag(readVarint(p));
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
        const auto size = qsizetype(readVarint(p));
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(p), size));
    }
    case Blob: {
        const auto size = qsizetype(readVarint(p));
        return QVariant(QByteArray(reinterpret_cast<const char *>(p), size));
    }
    default: {
        const auto size = qsizetype(readVarint(p));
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
    m_size = 0;
    m_checkpoints.clear();
    m_columns = columns;
    m_column = 0;
    m_untilCheckpoint = kCheckpointEvery;
    const size_t checkpoints = columns > 0 ? size_t(columns - 1) / kCheckpointEvery : 0;
    m_header = sizeof(PackedRow::Block) + checkpoints * sizeof(std::uint32_t);
    m_arena = arena;
    // Room for a row like the last one, so that most rows never move.
    const size_t expected = m_header + std::max(m_lastSize + m_lastSize / 2, size_t(columns) * 2);
    if (arena) {
        m_base = reinterpret_cast<std::uint8_t *>(arena->reserve(expected, m_capacity));
    } else {
        if (m_bytes.size() < expected)
            m_bytes.resize(expected);
        m_base = m_bytes.data();
        m_capacity = m_bytes.size();
    }
}

void PackedRowBuilder::grow(size_t needed)
{
    const size_t wanted = std::max(needed, m_capacity * 2 + 64);
    if (m_arena) {
        size_t available = 0;
        auto *moved = reinterpret_cast<std::uint8_t *>(m_arena->reserve(wanted, available));
        if (moved != m_base)
            std::memcpy(moved + m_header, m_base + m_header, m_size);
        m_base = moved;
        m_capacity = available;
    } else {
        m_bytes.resize(wanted);
        m_base = m_bytes.data();
        m_capacity = m_bytes.size();
    }
}

std::uint8_t *PackedRowBuilder::beginCell(std::uint8_t tag, size_t extra)
{
    if (m_untilCheckpoint-- == 0) {
        m_checkpoints.push_back(std::uint32_t(m_size));
        m_untilCheckpoint = kCheckpointEvery - 1;
    }
    ++m_column;
    const size_t needed = m_header + m_size + 1 + extra;
    if (needed > m_capacity)
        grow(needed);
    std::uint8_t *p = m_base + m_header + m_size;
    *p = tag;
    return p + 1;
}

std::uint8_t *PackedRowBuilder::putVarint(std::uint8_t *p, std::uint64_t value)
{
    while (value >= 0x80) {
        *p++ = std::uint8_t(value | 0x80);
        value >>= 7;
    }
    *p++ = std::uint8_t(value);
    return p;
}

void PackedRowBuilder::addNull()
{
    beginCell(Null, 0);
    m_size += 1;
}

void PackedRowBuilder::addInteger(qint64 value)
{
    std::uint8_t *start = beginCell(Integer, kMaxVarint);
    m_size = size_t(putVarint(start, zigzag(value)) - cells());
}

void PackedRowBuilder::addFloat(double value)
{
    std::uint8_t *start = beginCell(Float, sizeof value);
    std::memcpy(start, &value, sizeof value);
    m_size += 1 + sizeof value;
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
    std::uint8_t *start = beginCell(tag, kMaxVarint + size_t(size));
    std::uint8_t *p = putVarint(start, std::uint64_t(size));
    if (size > 0)
        std::memcpy(p, data, size_t(size));
    m_size = size_t(p + size - cells());
}

void PackedRowBuilder::addDateTime(const QDateTime &value)
{
    if (!value.isValid()) {
        addValue(QVariant(value));
        return;
    }
    // Held as the local wall-clock time, as the engines store dates.
    const QDateTime local = value.timeSpec() == Qt::LocalTime ? value : value.toLocalTime();
    addLocalDateTime(local.date().toJulianDay(), local.time().msecsSinceStartOfDay());
}

void PackedRowBuilder::addLocalDateTime(qint64 julianDay, int msecsOfDay)
{
    std::uint8_t *start = beginCell(DateTime, kMaxVarint);
    m_size = size_t(putVarint(start, zigzag(julianDay * kMsecsPerDay + msecsOfDay)) - cells());
}

void PackedRowBuilder::addValue(const QVariant &value)
{
    if (!value.isValid()) {
        addNull();
        return;
    }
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
    while (m_column < m_columns)
        addNull();
    auto *block = reinterpret_cast<PackedRow::Block *>(m_base);
    block->refs = 1;
    block->inArena = m_arena != nullptr;
    block->size = std::uint32_t(m_size);
    block->columns = std::uint16_t(m_columns);
    block->checkpoints = std::uint16_t(m_checkpoints.size());
    if (!m_checkpoints.empty())
        std::memcpy(block->checkpointData(),
                    m_checkpoints.data(),
                    m_checkpoints.size() * sizeof(std::uint32_t));
    const size_t total = m_header + m_size;
    if (m_arena) {
        m_arena->commit(total);
    } else {
        void *memory = std::malloc(total);
        if (!memory)
            throw std::bad_alloc();
        std::memcpy(memory, m_base, total);
        block = static_cast<PackedRow::Block *>(memory);
    }
    PackedRow row;
    row.m_block = block;
    m_lastSize = m_size;
    m_arena = nullptr;
    m_base = nullptr;
    m_capacity = 0;
    return row;
}

} // namespace tavro::db

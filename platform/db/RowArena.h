#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace tavro::db {

// Memory for the rows a data set reads, taken in chunks that grow up to 2 MB and are
// given back all at once when the data set lets its rows go. Reading many rows then costs
// a few allocations instead of one per row, and the large chunks are huge pages
// (HugePages.h). The first chunks, a screen or two of rows, are kept for the next read.
class RowArena
{
public:
    RowArena() = default;
    RowArena(const RowArena &) = delete;
    RowArena &operator=(const RowArena &) = delete;
    ~RowArena();

    // Room for at least bytes at the free end, four-byte aligned, valid until clear() and
    // not yet taken: a row is written there in place and then taken with commit(), or
    // abandoned for a larger room.
    char *reserve(std::size_t bytes, std::size_t &available)
    {
        bytes = roundUp(bytes);
        if (bytes > m_left)
            addChunk(bytes);
        available = m_left;
        return m_next;
    }
    void commit(std::size_t bytes)
    {
        bytes = std::min(roundUp(bytes), m_left);
        m_next += bytes;
        m_left -= bytes;
    }
    // Lets every row go. Up to kKeptBytes of the first chunks stay for the next rows: a list
    // re-opened would otherwise have its memory given back to the system and taken again,
    // a page fault at a time, which costs as much as reading its first screen.
    void clear();
    std::size_t bytesReserved() const { return m_reserved; }

    static constexpr std::size_t kKeptBytes = 256 * 1024;

    // Rows are packed end to end at this alignment (a holder may tag the bits below it).
    static constexpr std::size_t kAlignment = 4;

private:
    struct Chunk
    {
        char *memory;
        std::size_t size;
    };
    static std::size_t roundUp(std::size_t bytes)
    {
        return (bytes + kAlignment - 1) & ~(kAlignment - 1);
    }
    // A chunk of at least bytes becomes the free end.
    void addChunk(std::size_t bytes);

    std::vector<Chunk> m_chunks;
    std::vector<Chunk> m_spare; // kept by clear(), taken again in the order they came
    char *m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_reserved = 0;
};

} // namespace tavro::db

#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace tavro::db {

// Memory for the rows a data set reads, taken in chunks that grow up to 2 MB and are
// given back all at once when the data set lets its rows go. Reading many rows then costs
// a few allocations instead of one per row, and the large chunks are offered to the
// kernel as huge pages, so touching them costs a few faults instead of one per page.
class RowArena
{
public:
    RowArena() = default;
    RowArena(const RowArena &) = delete;
    RowArena &operator=(const RowArena &) = delete;
    ~RowArena() { clear(); }

    // Eight-byte aligned room for bytes, valid until clear().
    void *allocate(std::size_t bytes);
    // Room for at least bytes at the free end, not yet taken: a row is written there in
    // place and then taken with commit(), or abandoned for a larger room.
    char *reserve(std::size_t bytes, std::size_t &available);
    void commit(std::size_t bytes);
    void clear();
    std::size_t bytesReserved() const { return m_reserved; }

private:
    struct Chunk
    {
        char *memory;
        std::size_t size;
        bool mapped; // by mmap, else by malloc
    };
    static Chunk newChunk(std::size_t size);
    static void freeChunk(const Chunk &chunk);

    std::vector<Chunk> m_chunks;
    char *m_next = nullptr;
    std::size_t m_left = 0;
    std::size_t m_reserved = 0;
};

} // namespace tavro::db

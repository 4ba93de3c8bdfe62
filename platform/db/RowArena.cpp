#include "platform/db/RowArena.h"

#include "platform/db/HugePages.h"

#include <algorithm>

namespace tavro::db {

namespace {

constexpr std::size_t kFirstChunk = 16 * 1024;
using hugepages::kHugePage;

} // namespace

void RowArena::addChunk(std::size_t bytes)
{
    // Each chunk doubles what is reserved, up to a huge page; a larger row gets its own.
    std::size_t size = std::min(std::max(m_reserved, kFirstChunk), kHugePage);
    size = std::max(size, bytes);
    const Chunk chunk{static_cast<char *>(hugepages::allocate(size)), hugepages::blockSize(size)};
    m_chunks.push_back(chunk);
    m_next = chunk.memory;
    m_left = chunk.size;
    m_reserved += chunk.size;
}

void RowArena::clear()
{
    for (const Chunk &chunk : m_chunks)
        hugepages::release(chunk.memory, chunk.size);
    m_chunks.clear();
    m_next = nullptr;
    m_left = 0;
    m_reserved = 0;
}

} // namespace tavro::db

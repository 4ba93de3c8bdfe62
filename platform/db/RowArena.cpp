#include "platform/db/RowArena.h"

#include "platform/db/HugePages.h"

#include <algorithm>

namespace tavro::db {

namespace {

constexpr std::size_t kFirstChunk = 16 * 1024;
using hugepages::kHugePage;

} // namespace

RowArena::~RowArena()
{
    clear();
    for (const Chunk &chunk : m_spare)
        hugepages::release(chunk.memory, chunk.size);
}

void RowArena::addChunk(std::size_t bytes)
{
    Chunk chunk{nullptr, 0};
    if (!m_spare.empty() && m_spare.front().size >= bytes) {
        chunk = m_spare.front();
        m_spare.erase(m_spare.begin());
    } else {
        // Each chunk doubles what is reserved, up to a huge page; a larger row gets its own.
        std::size_t size = std::min(std::max(m_reserved, kFirstChunk), kHugePage);
        size = std::max(size, bytes);
        chunk = {static_cast<char *>(hugepages::allocate(size)), hugepages::blockSize(size)};
    }
    m_chunks.push_back(chunk);
    m_next = chunk.memory;
    m_left = chunk.size;
    m_reserved += chunk.size;
}

void RowArena::clear()
{
    // The chunks taken first, then the spare ones not taken this time (only left when no
    // chunk was made anew), within kKeptBytes.
    std::vector<Chunk> spare;
    std::size_t kept = 0;
    for (const std::vector<Chunk> *chunks : {&m_chunks, &m_spare}) {
        for (const Chunk &chunk : *chunks) {
            if (kept + chunk.size <= kKeptBytes) {
                spare.push_back(chunk);
                kept += chunk.size;
            } else {
                hugepages::release(chunk.memory, chunk.size);
            }
        }
    }
    m_spare = std::move(spare);
    m_chunks.clear();
    m_next = nullptr;
    m_left = 0;
    m_reserved = 0;
}

} // namespace tavro::db

#include "platform/db/RowArena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace tavro::db {

namespace {

constexpr std::size_t kFirstChunk = 16 * 1024;
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

} // namespace

RowArena::Chunk RowArena::newChunk(std::size_t size)
{
    if (size < kHugePage) {
        char *memory = static_cast<char *>(std::malloc(size));
        if (!memory)
            throw std::bad_alloc();
        return {memory, size, false};
    }
    // Mapped with a huge page of slack, then trimmed to a huge-page boundary, so that
    // the kernel can back it with huge pages.
    size = (size + kHugePage - 1) / kHugePage * kHugePage;
    void *mapped = mmap(nullptr,
                        size + kHugePage,
                        PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS,
                        -1,
                        0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char *start = static_cast<char *>(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    char *aligned = start + (kHugePage - address % kHugePage) % kHugePage;
    if (aligned > start)
        munmap(start, std::size_t(aligned - start));
    const std::size_t tail = std::size_t(start + size + kHugePage - (aligned + size));
    if (tail > 0)
        munmap(aligned + size, tail);
    madvise(aligned, size, MADV_HUGEPAGE);
    return {aligned, size, true};
}

void RowArena::freeChunk(const Chunk &chunk)
{
    if (chunk.mapped)
        munmap(chunk.memory, chunk.size);
    else
        std::free(chunk.memory);
}

void *RowArena::allocate(std::size_t bytes)
{
    std::size_t available = 0;
    void *result = reserve(bytes, available);
    commit(bytes);
    return result;
}

void RowArena::commit(std::size_t bytes)
{
    bytes = std::min((bytes + 7) & ~std::size_t(7), m_left);
    m_next += bytes;
    m_left -= bytes;
}

char *RowArena::reserve(std::size_t bytes, std::size_t &available)
{
    bytes = (bytes + 7) & ~std::size_t(7);
    if (bytes > m_left) {
        // Each chunk doubles what is reserved, up to a huge page; a larger row gets its own.
        std::size_t size = std::min(std::max(m_reserved, kFirstChunk), kHugePage);
        size = std::max(size, bytes);
        const Chunk chunk = newChunk(size);
        m_chunks.push_back(chunk);
        m_next = chunk.memory;
        m_left = chunk.size;
        m_reserved += chunk.size;
    }
    available = m_left;
    return m_next;
}

void RowArena::clear()
{
    for (const Chunk &chunk : m_chunks)
        freeChunk(chunk);
    m_chunks.clear();
    m_next = nullptr;
    m_left = 0;
    m_reserved = 0;
}

} // namespace tavro::db

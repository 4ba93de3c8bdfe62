/*
 * Hands out memory by size: under a huge page it comes from malloc, otherwise from an anonymous
 * private mapping rounded to whole huge pages and starting on a huge-page boundary. release needs
 * the byte count given to allocate, since that count alone picks free or munmap and sets the
 * length to unmap.
 */
#include "platform/db/HugePages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace tavro::db::hugepages {

std::size_t blockSize(std::size_t bytes)
{
    if (bytes < kHugePage)
        return bytes;
    // 3 MB takes 4 MB; exactly 2 MB stays 2 MB.
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

void *allocate(std::size_t bytes)
{
    if (bytes < kHugePage) {
        void *memory = std::malloc(bytes ? bytes : 1);
        if (!memory)
            throw std::bad_alloc();
        return memory;
    }
    // Mapped with a huge page of slack, then trimmed to a huge-page boundary, so that the
    // kernel can back it with huge pages.
    const std::size_t size = blockSize(bytes);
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
    // Offset to the next boundary, zero when already aligned: a mapping 1.5 MB past a boundary
    // loses 0.5 MB of head here and keeps 1.5 MB of tail past the block, unmapped below.
    char *aligned = start + (kHugePage - address % kHugePage) % kHugePage;
    if (aligned > start)
        munmap(start, std::size_t(aligned - start));
    const std::size_t tail = std::size_t(start + size + kHugePage - (aligned + size));
    if (tail > 0)
        munmap(aligned + size, tail);
    madvise(aligned, size, MADV_HUGEPAGE);
    return aligned;
}

void release(void *block, std::size_t bytes) noexcept
{
    if (!block)
        return;
    if (bytes < kHugePage)
        std::free(block);
    else
        munmap(block, blockSize(bytes));
}

} // namespace tavro::db::hugepages

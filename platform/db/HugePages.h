#pragma once

#include <cstddef>

namespace tavro::db::hugepages {

// Memory for the large blocks that hold a data set's rows, offered to the kernel as huge
// pages: touching a block then costs a fault per 2 MB rather than one per 4 KB page, which
// is most of the cost of reading a million rows on a virtual machine.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

// What a block asked for bytes really takes: whole huge pages from a huge page up.
std::size_t blockSize(std::size_t bytes);
// A block of bytes: mapped at a huge-page boundary from a huge page up, from malloc below.
// Throws std::bad_alloc.
void *allocate(std::size_t bytes);
// Gives back a block, with the bytes it was asked for.
void release(void *block, std::size_t bytes) noexcept;

// For containers of many rows (the row list of a data set).
template<class T>
struct Allocator
{
    using value_type = T;
    Allocator() = default;
    template<class U>
    Allocator(const Allocator<U> &) noexcept
    {}
    T *allocate(std::size_t count)
    {
        return static_cast<T *>(hugepages::allocate(count * sizeof(T)));
    }
    void deallocate(T *block, std::size_t count) noexcept
    {
        hugepages::release(block, count * sizeof(T));
    }
    template<class U>
    bool operator==(const Allocator<U> &) const noexcept
    {
        return true;
    }
};

} // namespace tavro::db::hugepages

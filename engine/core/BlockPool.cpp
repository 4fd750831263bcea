// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/BlockPool.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace velora {

namespace {
// Rounds each request up to a power of two from 32 bytes to 64 KiB and serves it from that size's
// free list, turning to malloc when the list is empty. The Header in front of a block records its
// class, so Free and Reallocate need only the pointer. One mutex guards the lists and is not held
// during malloc.
constexpr int kSmallestShift = 5;  // 32 bytes
constexpr int kClasses = 12;       // up to 64 KiB; larger blocks come and go through malloc
constexpr int kLarge = kClasses;

// Kept in front of every block; 16 bytes keep the block as aligned as malloc's.
struct alignas(16) Header {
    int sizeClass;
    std::size_t capacity;
};

// Laid over the caller's own bytes once a block is freed, so the lists take no extra memory; even
// the 32-byte class has room for the pointer.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

// Finds the smallest class that holds the request: 33 bytes gives class 1 (64 bytes), 65536 gives
// class 11, and 65537 runs past the last class and returns kLarge.
int ClassOf(std::size_t size) {
    int c = 0;
    while (c < kClasses && (std::size_t{1} << (c + kSmallestShift)) < size) ++c;
    return c;
}

std::size_t CapacityOf(int sizeClass, std::size_t size) {
    return sizeClass == kLarge ? size : std::size_t{1} << (sizeClass + kSmallestShift);
}

const Header* HeaderOf(const void* block) {
    return static_cast<const Header*>(block) - 1;
}
}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (size == 0) return nullptr;
    const int c = ClassOf(size);
    if (c < kLarge) {
        Pool& pool = ThePool();
        const std::lock_guard lock(pool.mutex);
        if (FreeBlock* block = pool.free[static_cast<std::size_t>(c)]) {
            pool.free[static_cast<std::size_t>(c)] = block->next;
            return block;
        }
    }
    const std::size_t capacity = CapacityOf(c, size);
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + capacity));
    if (!header) return nullptr;
    *header = {c, capacity};
    return header + 1;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    const int c = HeaderOf(block)->sizeClass;
    if (c == kLarge) {
        std::free(const_cast<Header*>(HeaderOf(block)));
        return;
    }
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[static_cast<std::size_t>(c)];
    pool.free[static_cast<std::size_t>(c)] = freed;
}

std::size_t BlockPool::SizeOf(const void* block) {
    return block ? HeaderOf(block)->capacity : 0;
}

void* BlockPool::Reallocate(void* block, std::size_t size) {
    if (!block) return Allocate(size);
    // The class must match as well as the room, so shrinking from 1000 bytes to 100 moves the data
    // from a 1024-byte block to a 128-byte one.
    if (size <= SizeOf(block) && ClassOf(size) == HeaderOf(block)->sizeClass) return block;
    void* moved = Allocate(size);
    if (!moved) return nullptr;
    std::memcpy(moved, block, std::min(size, SizeOf(block)));
    Free(block);
    return moved;
}

std::size_t BlockPool::RoundUp(std::size_t size) {
    return CapacityOf(ClassOf(size), size);
}

}  // namespace velora

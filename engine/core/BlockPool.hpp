// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory for libraries that would otherwise go to the C heap on every new object (SQLite,
// Bullet): blocks in power-of-two sizes that go back to a free list of their size, never to
// the heap. Once a kind of work has been done, doing it again takes only blocks given back, so
// it allocates nothing. Blocks are as aligned as malloc's. Safe from any thread.
#include <cstddef>

namespace velora {

class BlockPool {
  public:
    // Null for a size of 0 or when the heap is out of memory.
    static void* Allocate(std::size_t size);
    static void Free(void* block);
    // Keeps `block` when it already has room; null (and `block` kept) when out of memory.
    static void* Reallocate(void* block, std::size_t size);
    // What a block can hold: the size it was asked for, rounded up.
    static std::size_t SizeOf(const void* block);
    static std::size_t RoundUp(std::size_t size);
};

}  // namespace velora

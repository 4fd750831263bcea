// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/prefs/SqliteMemory.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace velora {

namespace {
constexpr int kSmallestShift = 5;  // 32 bytes
constexpr int kClasses = 12;       // up to 64 KiB; larger blocks come and go through malloc
constexpr int kLarge = kClasses;

// Kept in front of every block; 16 bytes keep the block as aligned as malloc's.
struct alignas(16) Header {
    int sizeClass;
    int capacity;
};

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;  // SQLite may call from any thread
    std::array<FreeBlock*, kClasses> free{};
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

int ClassOf(int size) {
    int c = 0;
    while (c < kClasses && (1 << (c + kSmallestShift)) < size) ++c;
    return c;
}

int CapacityOf(int sizeClass, int size) {
    return sizeClass == kLarge ? size : 1 << (sizeClass + kSmallestShift);
}

Header* HeaderOf(void* p) {
    return static_cast<Header*>(p) - 1;
}

void* Allocate(int size) {
    if (size <= 0) return nullptr;
    const int c = ClassOf(size);
    if (c < kLarge) {
        Pool& pool = ThePool();
        const std::lock_guard lock(pool.mutex);
        if (FreeBlock* block = pool.free[static_cast<std::size_t>(c)]) {
            pool.free[static_cast<std::size_t>(c)] = block->next;
            return block;
        }
    }
    const int capacity = CapacityOf(c, size);
    auto* header =
        static_cast<Header*>(std::malloc(sizeof(Header) + static_cast<std::size_t>(capacity)));
    if (!header) return nullptr;
    *header = {c, capacity};
    return header + 1;
}

void Free(void* p) {
    if (!p) return;
    Header* header = HeaderOf(p);
    if (header->sizeClass == kLarge) {
        std::free(header);
        return;
    }
    Pool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = pool.free[static_cast<std::size_t>(header->sizeClass)];
    pool.free[static_cast<std::size_t>(header->sizeClass)] = block;
}

int SizeOf(void* p) {
    return p ? HeaderOf(p)->capacity : 0;
}

void* Reallocate(void* p, int size) {
    if (!p) return Allocate(size);
    if (size <= SizeOf(p) && ClassOf(size) == HeaderOf(p)->sizeClass) return p;
    void* moved = Allocate(size);
    if (!moved) return nullptr;  // SQLite keeps the old block
    std::memcpy(moved, p, static_cast<std::size_t>(std::min(size, SizeOf(p))));
    Free(p);
    return moved;
}

int RoundUp(int size) {
    return CapacityOf(ClassOf(size), size);
}

int Init(void*) {
    return SQLITE_OK;
}
void Shutdown(void*) {}
}  // namespace

void SqliteMemory::Install() {
    static const sqlite3_mem_methods methods{Allocate, Free, Reallocate, SizeOf,
                                             RoundUp,  Init, Shutdown,   nullptr};
    [[maybe_unused]] static const int rc = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/prefs/SqliteMemory.hpp"

#include <sqlite3.h>

#include <cstddef>

#include "engine/core/BlockPool.hpp"

namespace velora {

namespace {
// Adapts SQLite's allocator interface to BlockPool, turning its int sizes into std::size_t and
// results back into int. A zero or negative size becomes 0, because a plain cast would wrap -1 to
// an enormous request.
std::size_t SizeT(int size) {
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

void* Allocate(int size) {
    return BlockPool::Allocate(SizeT(size));
}

void Free(void* p) {
    BlockPool::Free(p);
}

void* Reallocate(void* p, int size) {
    return BlockPool::Reallocate(p, SizeT(size));
}

int SizeOf(void* p) {
    return static_cast<int>(BlockPool::SizeOf(p));
}

int RoundUp(int size) {
    return static_cast<int>(BlockPool::RoundUp(SizeT(size)));
}

int Init(void*) {
    return SQLITE_OK;
}
void Shutdown(void*) {}
}  // namespace

void SqliteMemory::Install() {
    static const sqlite3_mem_methods methods{Allocate, Free, Reallocate, SizeOf,
                                             RoundUp,  Init, Shutdown,   nullptr};
    // The static initialiser makes the call once. SQLite refuses this setting after it has been
    // initialised.
    [[maybe_unused]] static const int rc = sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/support/AllocationCount.hpp"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

// glibc's own entry points stay reachable under these names, so these wrap them.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}

namespace velora::bench {

long long AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

}  // namespace velora::bench

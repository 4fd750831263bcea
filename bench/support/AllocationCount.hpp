// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Heap allocations the process has made so far: every malloc, calloc and realloc, whoever
// calls it (operator new, Bullet, SQLite, the C++ library), so a benchmark can count what a
// stretch of frames allocates.

namespace velora::bench {

long long AllocationCount();

}  // namespace velora::bench

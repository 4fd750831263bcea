// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the two standard libraries we build with offer differently: GCC 12's libstdc++ on the
// desktop has all of it; the libc++ Emscripten ships has coroutines only as the experimental
// header and no to_chars for floating point.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

namespace velora::compat {

#if __has_include(<coroutine>)
template <class Promise = void>
using coroutine_handle = std::coroutine_handle<Promise>;
using std::suspend_always;
#else
template <class Promise = void>
using coroutine_handle = std::experimental::coroutine_handle<Promise>;
using std::experimental::suspend_always;
#endif

// Writes the shortest text that reads back as the same float ("1", "0.5") into [first, last)
// and returns its end, as std::to_chars does; fmt's shortest form where to_chars has no
// floating point.
char* ShortestText(char* first, char* last, float value);

}  // namespace velora::compat

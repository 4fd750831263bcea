// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Compat.hpp"

#include <charconv>

#if !defined(__cpp_lib_to_chars)
#include <fmt/format.h>
#endif

namespace velora::compat {

// Both branches return the position after the last character written and add no terminating NUL,
// so callers must use that end pointer.
char* ShortestText(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value).ptr;
#else
    return fmt::format_to_n(first, static_cast<std::size_t>(last - first), "{}", value).out;
#endif
}

}  // namespace velora::compat

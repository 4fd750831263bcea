// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Number and text formats the game's labels use, as .NET writes them: "F0", "F1", "F2",
// "0.00" (rounding half away from zero) and String.Format placeholders "{0}", laid out by fmt.
#include <string>
#include <string_view>
#include <vector>

namespace velora::Format {

// value with `decimals` digits after the point ("F2" is Fixed(v, 2)).
std::string Fixed(double value, int decimals);
// "{0} KM" with args[0] put in place of {0}; a "{n:F1}"-style spec formats a number. A broken
// pattern (an index past the arguments, an unclosed brace) is logged and returned as written.
std::string String(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace velora::Format

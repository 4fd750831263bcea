// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Format.hpp"

#include <fmt/args.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Debug.hpp"

namespace velora::Format {

namespace {
// One argument of a pattern; a number layout after the colon ("{0:F1}") writes it as a number.
struct Argument {
    std::string_view text;
};

// "F2" and "f2" name their digits, "0.00" shows them; anything else has none.
int Decimals(std::string_view layout) {
    if (layout.size() > 1 && (layout[0] == 'F' || layout[0] == 'f'))
        return std::atoi(std::string(layout.substr(1)).c_str());
    if (const auto dot = layout.find('.'); dot != std::string_view::npos)
        return static_cast<int>(layout.size() - dot - 1);
    return 0;
}
}  // namespace
}  // namespace velora::Format

template <>
struct fmt::formatter<velora::Format::Argument> {
    std::string_view layout;

    constexpr format_parse_context::iterator parse(format_parse_context& context) {
        const auto end = std::find(context.begin(), context.end(), '}');
        layout = std::string_view(context.begin(), static_cast<std::size_t>(end - context.begin()));
        return end;
    }
    format_context::iterator format(const velora::Format::Argument& a,
                                    format_context& context) const {
        if (layout.empty()) return std::copy(a.text.begin(), a.text.end(), context.out());
        const std::string number = velora::Format::Fixed(std::atof(std::string(a.text).c_str()),
                                                         velora::Format::Decimals(layout));
        return std::copy(number.begin(), number.end(), context.out());
    }
};

namespace velora::Format {

std::string Fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Round half away from zero on the decimal value, not on its binary neighbour.
    double scaled = value * scale;
    const double nudged = scaled + (scaled >= 0 ? 1e-9 : -1e-9) * std::max(1.0, std::fabs(scaled));
    scaled = std::round(nudged);
    if (scaled == 0) scaled = 0;  // no "-0"
    return fmt::format("{:.{}f}", scaled / scale, decimals);
}

std::string String(std::string_view pattern, const std::vector<std::string>& args) {
    fmt::dynamic_format_arg_store<fmt::format_context> store;
    for (const std::string& arg : args) store.push_back(Argument{arg});
    try {
        return fmt::vformat(pattern, store);
    } catch (const fmt::format_error& e) {
        Debug::LogError("The text \"" + std::string(pattern) + "\" has a broken placeholder (" +
                        e.what() + "); it is shown as written");
        return std::string(pattern);
    }
}

}  // namespace velora::Format

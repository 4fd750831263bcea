// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Format.hpp"

#include <cmath>
#include <cstdio>

namespace velora::Format {

std::string Fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Round half away from zero on the decimal value, not on its binary neighbour.
    double scaled = value * scale;
    const double nudged = scaled + (scaled >= 0 ? 1e-9 : -1e-9) * std::max(1.0, std::fabs(scaled));
    scaled = std::round(nudged);
    if (scaled == 0) scaled = 0;  // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, scaled / scale);
    return buf;
}

std::string String(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close == std::string_view::npos) {
                out += pattern.substr(i);
                break;
            }
            const std::string_view inner = pattern.substr(i + 1, close - i - 1);
            const std::size_t colon = inner.find(':');
            const int index = std::atoi(std::string(inner.substr(0, colon)).c_str());
            std::string arg = index >= 0 && index < static_cast<int>(args.size()) ? args[index] : "";
            if (colon != std::string_view::npos) {
                const std::string_view format = inner.substr(colon + 1);
                int decimals = 0;
                if (format.size() > 1 && (format[0] == 'F' || format[0] == 'f'))
                    decimals = std::atoi(std::string(format.substr(1)).c_str());
                else if (const auto dot = format.find('.'); dot != std::string_view::npos)
                    decimals = static_cast<int>(format.size() - dot - 1);
                arg = Fixed(std::atof(arg.c_str()), decimals);
            }
            out += arg;
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace velora::Format

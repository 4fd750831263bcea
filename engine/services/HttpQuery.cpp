// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/HttpQuery.hpp"

#include <algorithm>
#include <cctype>

namespace velora {

std::string HttpQuery::Encode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative, which std::isalnum does not accept and which would make
        // the shift below index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("-_.!~*'()").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            // High half first: '/' is 0x2F and becomes "%2F".
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out;
}

std::string HttpQuery::Append(const std::string& target, const Params& params) {
    if (params.empty()) return target;
    Params encoded;
    for (const auto& [key, value] : params) encoded.emplace_back(Encode(key), Encode(value));
    // The comparison looks at encoded keys only, and the stable sort keeps equal keys in the order
    // given: b=1, a=2, b=0 becomes a=2&b=1&b=0.
    std::stable_sort(encoded.begin(), encoded.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out = target;
    char separator = target.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : encoded) {
        out += separator;
        out += key + "=" + value;
        separator = '&';
    }
    return out;
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/HttpQuery.hpp"

#include <cctype>

namespace velora {

std::string HttpQuery::Encode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void HttpQuery::Append(std::string& target, std::string_view key, std::string_view value) {
    target += target.find('?') == std::string::npos ? '?' : '&';
    target += Encode(key) + "=" + Encode(value);
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/HttpAddress.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace velora {

bool HttpAddress::IsHostName(std::string_view host) {
    // An empty host is refused explicitly, since all_of is true for an empty range.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '.';
    });
}

std::optional<int> HttpAddress::ParsePort(std::string_view text) {
    int port = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The number must fill the whole text, so "80a" and an empty port fail as "0" and "65536" do.
    if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

std::string HttpAddress::origin() const {
    // The port is written even when it is the scheme's default.
    return scheme_ + "://" + host_ + ":" + std::to_string(port_);
}

}  // namespace velora

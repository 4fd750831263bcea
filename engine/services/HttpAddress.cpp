// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/HttpAddress.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace velora {

namespace {
bool Printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

bool HostChars(std::string_view host) {
    return std::all_of(host.begin(), host.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
}

std::optional<int> Port(std::string_view text) {
    int port = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}
}  // namespace

std::optional<HttpAddress> HttpAddress::Parse(std::string_view text) {
    if (!Printable(text)) return std::nullopt;
    HttpAddress a;
    if (text.starts_with("https://")) {
        a.scheme_ = "https";
        a.port_ = 443;
    } else if (text.starts_with("http://")) {
        a.scheme_ = "http";
        a.port_ = 80;
    } else {
        return std::nullopt;
    }
    std::string_view rest = text.substr(a.scheme_.size() + 3);
    const std::size_t slash = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, slash);
    a.target_ = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (a.target_.front() != '/') a.target_ = "/" + a.target_;  // not insert: GCC 12 -O3 warns
    if (const auto hash = a.target_.find('#'); hash != std::string::npos) a.target_.resize(hash);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    std::string_view host = authority;
    std::string_view port;
    if (authority.starts_with("[")) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(0, close + 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(":")) return std::nullopt;
        if (!after.empty()) port = after.substr(1);
        const std::string_view inside = host.substr(1, host.size() - 2);
        if (inside.empty() || !std::all_of(inside.begin(), inside.end(), [](unsigned char c) {
                return std::isxdigit(c) || c == ':' || c == '.';
            }))
            return std::nullopt;
    } else {
        if (const std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
        }
        if (host.empty() || !HostChars(host)) return std::nullopt;
    }
    if (!port.empty()) {
        const auto p = Port(port);
        if (!p) return std::nullopt;
        a.port_ = *p;
    } else if (authority.ends_with(":")) {
        return std::nullopt;
    }
    a.host_ = std::string(host);
    return a;
}

std::string HttpAddress::origin() const {
    return scheme_ + "://" + host_ + ":" + std::to_string(port_);
}

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's parser: uriparser is not among its libraries. It takes the same addresses
// as the desktop's: every character one RFC 3986 allows, a lowercase http or https scheme with
// an authority, no user info, a DNS-style name, IPv4 or IPv6 literal, a port of 1 to 65535.
#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/services/HttpAddress.hpp"

namespace velora {

namespace {
bool Hex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Unreserved, reserved or a percent escape, and '[' ']' only around the host.
bool UriCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            if (i + 2 >= text.size() || !Hex(text[i + 1]) || !Hex(text[i + 2])) return false;
            i += 2;
        } else if (!std::isalnum(c) &&
                   std::string_view("-._~:/?#[]@!$&'()*+,;=").find(static_cast<char>(c)) ==
                       std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool Ip6(std::string_view literal) {
    in6_addr address{};
    return inet_pton(AF_INET6, std::string(literal).c_str(), &address) == 1;
}

// The path and query as the request line carries them; the fragment stays with the client.
std::optional<std::string> Target(std::string_view rest) {
    const auto hash = rest.find('#');
    const std::string_view fragment = hash == std::string_view::npos ? "" : rest.substr(hash + 1);
    const std::string_view beforeHash = rest.substr(0, hash);
    const auto question = beforeHash.find('?');
    const std::string_view path = beforeHash.substr(0, question);
    // '[' and ']' belong to the host; '#' comes once.
    for (const std::string_view part : {path, beforeHash.substr(path.size()), fragment})
        if (part.find_first_of("[]#") != std::string_view::npos) return std::nullopt;
    std::string target(path.empty() ? "/" : path);
    if (question != std::string_view::npos) target += beforeHash.substr(question);
    return target;
}
}  // namespace

std::optional<HttpAddress> HttpAddress::Parse(std::string_view text) {
    HttpAddress a;
    for (const char* scheme : {"http", "https"})
        if (text.starts_with(std::string(scheme) + "://")) a.scheme_ = scheme;
    if (a.scheme_.empty() || !UriCharacters(text)) return std::nullopt;
    const std::string_view afterScheme = text.substr(a.scheme_.size() + 3);
    const auto authorityEnd = afterScheme.find_first_of("/?#");
    const std::string_view authority = afterScheme.substr(0, authorityEnd);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials
    std::string_view portText;
    bool hasPort = false;
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos || !Ip6(authority.substr(1, close - 1)))
            return std::nullopt;
        a.host_ = std::string(authority.substr(0, close + 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return std::nullopt;
        hasPort = !after.empty();
        portText = hasPort ? after.substr(1) : after;
    } else {
        const auto colon = authority.find(':');
        a.host_ = std::string(authority.substr(0, colon));
        if (!IsHostName(a.host_)) return std::nullopt;
        hasPort = colon != std::string_view::npos;
        if (hasPort) portText = authority.substr(colon + 1);
    }
    a.port_ = a.scheme_ == "https" ? 443 : 80;
    if (hasPort) {
        const auto port = ParsePort(portText);
        if (!port) return std::nullopt;
        a.port_ = *port;
    }
    auto target =
        Target(authorityEnd == std::string_view::npos ? "" : afterScheme.substr(authorityEnd));
    if (!target) return std::nullopt;
    a.target_ = std::move(*target);
    return a;
}

}  // namespace velora

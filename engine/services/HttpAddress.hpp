// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A checked http or https address. Anything else (file:, javascript:, no host, spaces,
// user:password@) is refused, so settings can only ever point the game at a web server.
#include <optional>
#include <string>
#include <string_view>

namespace velora {

class HttpAddress {
  public:
    // One source a platform: uriparser on the desktop (HttpAddressUri.cpp), a parser of our
    // own in the browser (HttpAddressWeb.cpp), held to the same table of addresses.
    static std::optional<HttpAddress> Parse(std::string_view text);
    // What both parsers take: a registered name or IPv4 address (letters, digits, '-' and '.'
    // only, as DNS allows), and a port of 1 to 65535.
    static bool IsHostName(std::string_view host);
    static std::optional<int> ParsePort(std::string_view text);

    const std::string& scheme() const { return scheme_; }  // "http" or "https"
    const std::string& host() const { return host_; }      // IPv6 literals keep their brackets
    int port() const { return port_; }
    const std::string& target() const { return target_; }  // path and query, at least "/"
    // "scheme://host:port": what the HTTP client connects to.
    std::string origin() const;
    // What log lines show: the origin only, since paths and queries may carry keys.
    std::string Redacted() const { return origin(); }

  private:
    std::string scheme_;
    std::string host_;
    int port_ = 0;
    std::string target_;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Percent-encoding of query parameters, shared by the HTTP clients of the services.
#include <string>
#include <string_view>

namespace velora {

class HttpQuery {
  public:
    // Appends "key=value" to `target` with ? or &, both percent-encoded.
    static void Append(std::string& target, std::string_view key, std::string_view value);
    static std::string Encode(std::string_view text);
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Query parameters appended to a request target, encoded the same way on every platform.
#include <string>
#include <utility>
#include <vector>

namespace velora {

class HttpQuery {
  public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    // `target` with "key=value" pairs after its own query ('?' or '&'), keys and values
    // percent-encoded (letters, digits and -_.!~*'() stay). Pairs go in key order, pairs with
    // one key in the order given, as cpp-httplib's query builder does.
    static std::string Append(const std::string& target, const Params& params);
    static std::string Encode(const std::string& text);
};

}  // namespace velora

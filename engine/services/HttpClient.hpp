// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends JSON requests one at a time, in order, without a frame ever waiting on the network.
// On the desktop they run through cpp-httplib on a background thread (HttpWorker); in a
// browser through its fetch(), on the main thread between frames. Either way `done` must not
// touch the engine: it hands the answer to a MainThreadQueue. Redirects are never followed
// and every request has a deadline for the whole exchange.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/services/HttpAddress.hpp"

namespace velora {

struct HttpAnswer {
    int status = 0;         // 0 when no answer came
    std::string body;       // a GET's body, kept only for status 200
    bool tooLarge = false;  // the body passed its cap and was cut off
    std::string error;      // why the exchange failed; empty when it completed
};

class HttpClient {
  public:
    using Done = std::function<void(HttpAnswer)>;
    using Params = std::multimap<std::string, std::string>;

    // `target` with the pairs after its own query, in key order, each key and value
    // percent-encoded by the platform's encoder (cpp-httplib's, the page's
    // encodeURIComponent), which keep the same characters.
    static std::string WithQuery(const std::string& target, const Params& params);

    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Cuts the request in progress short and drops the rest: their `done` never runs.
    ~HttpClient();

    // GET `target` (path and query) from the address's origin, accepting JSON.
    void GetJson(const HttpAddress& address, std::string target, float timeoutSeconds,
                 std::size_t maxBodyBytes, Done done);
    // POST `body` as JSON to the address; the answer's body is not kept.
    void PostJson(const HttpAddress& address, std::string body, float timeoutSeconds, Done done);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop client: cpp-httplib on the HttpWorker thread.
#include "engine/services/HttpClient.hpp"

#include <httplib.h>

#include "engine/services/HttpWorker.hpp"

namespace velora {

namespace {
void SetTimeouts(httplib::Client& client, float seconds) {
    // Splits the seconds for cpp-httplib: 2.5 becomes 2 seconds and 500000 microseconds.
    const auto whole = static_cast<time_t>(seconds);
    const auto micros = static_cast<time_t>((seconds - static_cast<float>(whole)) * 1e6f);
    client.set_connection_timeout(whole, micros);
    client.set_read_timeout(whole, micros);
    client.set_write_timeout(whole, micros);
    // A redirect comes back as its own 3xx status instead of leading to another host.
    client.set_follow_location(false);
}

// Runs on the worker thread. The body is read only for status 200.
HttpAnswer Get(httplib::Client& client, const std::string& target, float timeoutSeconds,
               std::size_t maxBodyBytes) {
    SetTimeouts(client, timeoutSeconds);
    HttpAnswer answer;
    const httplib::Headers headers{{"Accept", "application/json"}};
    const auto result = client.Get(
        target, headers,
        [&](const httplib::Response& r) {
            // The status is stored before the body is turned down. Returning false cancels the
            // exchange, so a 404 ends with both its status and an error text.
            answer.status = r.status;
            return r.status == 200;
        },
        [&](const char* data, std::size_t length) {
            // Checked before appending, so the body never exceeds the cap: with a cap of 100 and
            // 90 bytes held, a piece of 20 is refused and the 90 stay.
            if (answer.body.size() + length > maxBodyBytes) {
                answer.tooLarge = true;
                return false;
            }
            answer.body.append(data, length);
            return true;
        },
        nullptr);
    // Also set when one of the handlers above stopped the exchange, so status and tooLarge tell
    // those cases from a network failure.
    if (!result) answer.error = httplib::to_string(result.error());
    return answer;
}

HttpAnswer Post(httplib::Client& client, const HttpAddress& address, const std::string& body,
                float timeoutSeconds) {
    SetTimeouts(client, timeoutSeconds);
    HttpAnswer answer;
    const auto result = client.Post(address.target(), body, "application/json");
    // Any status counts as a completed exchange here, even a 500; judging it is left to the
    // caller.
    if (result)
        answer.status = result->status;
    else
        answer.error = httplib::to_string(result.error());
    return answer;
}
}  // namespace

// cpp-httplib encodes the values it appends, not the keys.
std::string HttpClient::WithQuery(const std::string& target, const Params& params) {
    if (params.empty()) return target;
    // A multimap, so repeated keys all survive and the pairs come out in key order.
    httplib::Params encoded;
    for (const auto& [key, value] : params)
        encoded.emplace(httplib::detail::encode_query_param(key), value);
    return httplib::append_query_params(target, encoded);
}

// Defined here so that the header needs neither cpp-httplib nor the worker.
struct HttpClient::Impl {
    HttpWorker worker;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
HttpClient::~HttpClient() = default;

// Only the origin is taken from the address; its own target is ignored in favour of `target`.
void HttpClient::GetJson(const HttpAddress& address, std::string target, float timeoutSeconds,
                         std::size_t maxBodyBytes, Done done) {
    // The whole exchange, however slowly the answer comes, takes at most the timeout.
    impl_->worker.Submit(
        address.origin(), timeoutSeconds,
        [target = std::move(target), timeoutSeconds, maxBodyBytes, done = std::move(done)](
            httplib::Client& client) { done(Get(client, target, timeoutSeconds, maxBodyBytes)); });
}

void HttpClient::PostJson(const HttpAddress& address, std::string body, float timeoutSeconds,
                          Done done) {
    // The job runs after this call has returned, so it holds its own copy of the address and takes
    // over the body and `done`.
    impl_->worker.Submit(
        address.origin(), timeoutSeconds,
        [address, body = std::move(body), timeoutSeconds, done = std::move(done)](
            httplib::Client& client) { done(Post(client, address, body, timeoutSeconds)); });
}

}  // namespace velora

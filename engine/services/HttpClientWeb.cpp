// SPDX-License-Identifier: GPL-3.0-or-later
// The browser client: the page's fetch(), one request at a time, answers on the main thread.
// fetch() rather than emscripten_fetch: its XMLHttpRequest follows redirects (a POST too) and
// copies a whole answer into the heap before a size check could refuse it.
#include <emscripten/emscripten.h>

#include <deque>
#include <map>
#include <string>

#include "engine/services/HttpClient.hpp"

namespace velora {

namespace {
// How a request ended, as velora_http_finished reports it.
enum Outcome { kCompleted = 0, kTooLarge = 1, kTimedOut = 2, kRedirect = 3, kNetwork = 4 };

// Starts a request; the answer's body (only for status 200 when `capacity` > 0) is written to
// `buffer`. A redirect is refused, cookies and referrer stay home, the cache is not used.
EM_JS(void, velora_http_start,
      (int id, const char* method, const char* url, const char* header, const char* value,
       const char* body, int bodyLength, int timeoutMs, char* buffer, int capacity),
      {
          var requests = Module.veloraHttp || (Module.veloraHttp = {});
          var controller = new AbortController();
          var request = {controller : controller, cancelled : false, timedOut : false};
          requests[id] = request;
          var headers = {};
          headers[UTF8ToString(header)] = UTF8ToString(value);
          var init = {
              method : UTF8ToString(method),
              headers : headers,
              redirect : "manual",
              credentials : "omit",
              cache : "no-store",
              referrerPolicy : "no-referrer",
              signal : controller.signal
          };
          if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
          var timer = setTimeout(
              function() {
                  // The flag is set before the abort: aborting rejects the pending fetch or read,
                  // and the failure handler then reads the flag to report 2 (kTimedOut) instead of
                  // 4 (kNetwork). The timer is cleared only when the request finishes, so the
                  // deadline covers the body as well as the headers.
                  request.timedOut = true;
                  controller.abort();
              },
              timeoutMs);
          var finish = function(status, length, outcome) {
              clearTimeout(timer);
              // Dropped from the table before reporting, because the report may start the next
              // request at once. A cancelled request stays silent: its C++ side has already been
              // erased.
              delete requests[id];
              if (!request.cancelled) _velora_http_finished(id, status, length, outcome);
          };
          var failed = function() {
              // The outcomes here are bare numbers, since the script cannot see the C++ enum; they
              // must match the values of Outcome.
              finish(0, 0, request.timedOut ? 2 : 4);
          };
          fetch(UTF8ToString(url), init)
              .then(function(response) {
                  // With manual redirects the browser hands over an opaque answer whose status is
                  // 0. It has to be caught before the status test below, which would report it as
                  // completed.
                  if (response.type == "opaqueredirect") return finish(0, 0, 3);
                  // A request with capacity 0, as PostJson makes, gets only its status back, and
                  // so does an answer other than 200. Both count as completed, with an empty body.
                  if (response.status != 200 || capacity == 0 || !response.body) {
                      // Cancelling the body ends a download nobody will read; the empty handler
                      // keeps a rejected cancel from surfacing as an unhandled rejection.
                      if (response.body) response.body.cancel().catch(function(){});
                      return finish(response.status, 0, 0);
                  }
                  var reader = response.body.getReader();
                  var length = 0;
                  var pump = function() {
                      return reader.read().then(function(chunk) {
                          // After a cancel the C++ side erases the buffer, so a chunk that was
                          // already on its way must not be written.
                          if (request.cancelled) return;
                          if (chunk.done) return finish(200, length, 0);
                          // Checked before the copy, so the buffer is never overrun. With a
                          // capacity of 65536 and 60000 bytes held, a chunk of 8000 would make
                          // 68000: the transfer is aborted and reported as too large with length
                          // 0. An answer of exactly 65536 bytes still fits.
                          if (length + chunk.value.length > capacity) {
                              controller.abort();
                              return finish(200, 0, 1);
                          }
                          // HEAPU8 is looked up again for each chunk, because growth of the wasm
                          // memory replaces the view; the address in `buffer` stays the same.
                          HEAPU8.set(chunk.value, buffer + length);
                          length += chunk.value.length;
                          // Returning the inner promise chains the reads, so a failure in a later
                          // chunk still reaches the final catch.
                          return pump();
                      });
                  };
                  return pump();
              })
              .catch(failed);
      });

// Stops a request; its answer is never reported.
EM_JS(void, velora_http_cancel, (int id), {
    var request = Module.veloraHttp && Module.veloraHttp[id];
    if (!request) return;
    request.cancelled = true;
    request.controller.abort();
    delete Module.veloraHttp[id];
});

// Owns copies of everything a request needs, as it may wait behind others long after the caller's
// arguments are gone.
struct Request {
    std::string method;
    std::string url;
    std::string header;
    std::string value;
    std::string body;
    float timeoutSeconds = 0;
    std::size_t maxBodyBytes = 0;
    HttpClient::Done done;
};

struct Queue;

// Exists from the start of a request until it is reported or its client is destroyed.
struct Running {
    HttpClient::Done done;
    std::string buffer;  // the answer's body is written here, so it must not move
    Queue* queue;
};

// A map keeps its nodes in place, so adding or erasing other requests leaves a buffer's address
// valid while the script writes to it.
std::map<int, Running>& RunningRequests() {
    static std::map<int, Running> running;
    return running;
}
// Shared by all clients, so that an id names one request in the page. It starts at 1 because 0
// means "none running" in Queue.
int g_nextId = 1;

// kTooLarge falls to the empty default along with kCompleted: it is told through
// HttpAnswer::tooLarge, not as an error text.
std::string Problem(int outcome) {
    switch (outcome) {
        case kTimedOut:
            return "no answer within the deadline";
        case kRedirect:
            return "the answer is a redirect, which is not followed";
        case kNetwork:
            return "the browser could not reach it (offline, refused, or not allowed by CORS)";
        default:
            return {};
    }
}
struct Queue {
    std::deque<Request> waiting;
    int running = 0;  // the id of the request on its way, or 0

    void StartNext() {
        // Called after every push and after every finished request; this test is what keeps a
        // client to one request at a time.
        if (running != 0 || waiting.empty()) return;
        Request next = std::move(waiting.front());
        waiting.pop_front();
        running = g_nextId++;
        Running& entry = RunningRequests()[running];
        entry.done = std::move(next.done);
        // Sized to the limit before the start, since the script writes straight into it. A size of
        // 0 tells the script not to read the body.
        entry.buffer.resize(next.maxBodyBytes);
        entry.queue = this;
        const int timeoutMs = static_cast<int>(next.timeoutSeconds * 1000.0f);
        // The script copies the strings and the body during this call, so `next` may end with the
        // function. Only the answer's buffer is used later, and that belongs to the map entry.
        velora_http_start(running, next.method.c_str(), next.url.c_str(), next.header.c_str(),
                          next.value.c_str(), next.body.data(), static_cast<int>(next.body.size()),
                          timeoutMs, entry.buffer.data(), static_cast<int>(entry.buffer.size()));
    }
};
// The page's encodeURIComponent; its output is ASCII, at most three bytes an input byte.
EM_JS(void, velora_uri_encode, (const char* text, char* out, int capacity),
      { stringToUTF8(encodeURIComponent(UTF8ToString(text)), out, capacity); });

// The extra byte is for the terminating zero. A two-byte "é" becomes "%C3%A9", six bytes in a
// buffer of seven, and the string is then cut at the zero.
std::string UriEncode(const std::string& text) {
    std::string out(text.size() * 3 + 1, '\0');
    velora_uri_encode(text.c_str(), out.data(), static_cast<int>(out.size()));
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}
}  // namespace

struct HttpClient::Impl {
    Queue queue;
};

// The script calls this when a request ends. An id that is no longer in the map is ignored.
extern "C" EMSCRIPTEN_KEEPALIVE void velora_http_finished(int id, int status, int length,
                                                          int outcome) {
    const auto it = RunningRequests().find(id);
    if (it == RunningRequests().end()) return;
    // The entry is moved out and erased first, so the map holds no trace of this request when the
    // next one starts.
    Running entry = std::move(it->second);
    RunningRequests().erase(it);
    HttpAnswer answer;
    answer.status = status;
    answer.tooLarge = outcome == kTooLarge;
    answer.error = Problem(outcome);
    if (outcome == kCompleted)
        answer.body = entry.buffer.substr(0, static_cast<std::size_t>(length));
    // StartNext returns at once while an id is set, so it is cleared first. The callback comes
    // last: it may queue more requests or destroy the client, and nothing here touches the queue
    // after it.
    entry.queue->running = 0;
    entry.queue->StartNext();
    entry.done(std::move(answer));
}

std::string HttpClient::WithQuery(const std::string& target, const Params& params) {
    std::string out = target;
    // A target with its own query is continued: "/c?v=3" with a=1 gives "/c?v=3&a=1", while "/c"
    // gives "/c?a=1".
    char separator = target.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : params) {
        out += separator + UriEncode(key) + "=" + UriEncode(value);
        separator = '&';
    }
    return out;
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

// Waiting requests go with the queue, and neither they nor the running one get their callback. The
// script is cancelled before the entry is erased, because erasing frees the buffer it writes to.
HttpClient::~HttpClient() {
    const int running = impl_->queue.running;
    if (running == 0) return;
    velora_http_cancel(running);
    RunningRequests().erase(running);
}

void HttpClient::GetJson(const HttpAddress& address, std::string target, float timeoutSeconds,
                         std::size_t maxBodyBytes, Done done) {
    impl_->queue.waiting.push_back({"GET",
                                    address.origin() + target,
                                    "Accept",
                                    "application/json",
                                    {},
                                    timeoutSeconds,
                                    maxBodyBytes,
                                    std::move(done)});
    impl_->queue.StartNext();
}

void HttpClient::PostJson(const HttpAddress& address, std::string body, float timeoutSeconds,
                          Done done) {
    // The limit of 0 means the answer's body is not read; the callback learns the status or the
    // error.
    impl_->queue.waiting.push_back({"POST", address.origin() + address.target(), "Content-Type",
                                    "application/json", std::move(body), timeoutSeconds, 0,
                                    std::move(done)});
    impl_->queue.StartNext();
}

}  // namespace velora

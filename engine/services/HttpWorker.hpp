// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One background thread that runs blocking HTTP requests in order, so a frame never waits
// on the network. Jobs must not touch the engine; they hand results to a MainThreadQueue.
// Every job has a deadline for the whole exchange: per-read timeouts alone let a server that
// trickles a byte at a time hold a request, and the game's exit, for as long as it likes.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Client;
}

namespace velora {

class HttpWorker {
  public:
    using Job = std::function<void(httplib::Client&)>;

    HttpWorker() = default;
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;
    // Cuts the job in progress short, drops the rest and returns within a moment.
    ~HttpWorker();

    // Runs `job` with a client for `origin` ("http://host:port"). A job still running after
    // `deadlineSeconds` has its connection shut, so its request fails with an error.
    void Submit(std::string origin, double deadlineSeconds, Job job);

  private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        std::string origin;
        double deadlineSeconds;
        Job job;
    };
    void Run();
    void Watch();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable watch_;
    std::deque<Pending> jobs_;
    bool stopping_ = false;
    std::shared_ptr<httplib::Client> current_;  // the running job's client
    Clock::time_point deadline_;
    std::thread thread_;  // both started by the first job
    std::thread watcher_;
};

}  // namespace velora

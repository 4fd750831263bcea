// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One background thread that runs blocking HTTP requests in order, so a frame never waits
// on the network. Jobs must not touch the engine; they hand results to a MainThreadQueue.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace velora {

class HttpWorker {
  public:
    HttpWorker() = default;
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;
    // Waits for the job in progress (bounded by its request timeouts) and drops the rest.
    ~HttpWorker();

    void Submit(std::function<void()> job);

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;  // started by the first job
};

}  // namespace velora

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work handed to the main thread: results of background requests, and SDK callbacks due
// after a delay of real time. Nothing runs inside the call that queued it; the owner drains
// the queue once per frame.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace velora {

class MainThreadQueue {
  public:
    // Any thread: runs `fn` at the next Drain.
    void Post(std::function<void()> fn);
    // Main thread: runs `fn` at the first Drain at least `seconds` of real time from now.
    void Schedule(double seconds, std::function<void()> fn);
    // Main thread: runs what is due, earliest first, in order of queueing for equal times.
    // Work queued while draining waits for the next Drain.
    void Drain();
    void Clear();

  private:
    struct Entry {
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
    };
    void Insert(double due, std::function<void()> fn);

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<Entry> scheduled_;  // sorted by (due, seq)
    std::uint64_t nextSeq_ = 0;
};

}  // namespace velora

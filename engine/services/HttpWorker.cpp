// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/HttpWorker.hpp"

#include <httplib.h>

namespace velora {

namespace {
// How often a request that ignored its stop is shut again: a stop that lands before the
// connection exists does nothing, so it is repeated until the job returns.
constexpr auto kStopRetry = std::chrono::milliseconds(20);
}  // namespace

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so neither thread can miss it between testing its condition and
        // going to sleep.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    watch_.notify_all();
    // The watcher must outlive the worker's last job, as it is the one that shuts that job's
    // connection. Both threads are absent if nothing was ever submitted.
    if (thread_.joinable()) thread_.join();
    if (watcher_.joinable()) watcher_.join();
}

void HttpWorker::Submit(std::string origin, double deadlineSeconds, Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(origin), deadlineSeconds, std::move(job)});
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { Run(); });
            watcher_ = std::thread([this] { Watch(); });
        }
    }
    wake_.notify_one();
}

void HttpWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Pending next = std::move(jobs_.front());
        jobs_.pop_front();
        auto client = std::make_shared<httplib::Client>(next.origin);
        current_ = client;
        deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(next.deadlineSeconds));
        // Wakes the watcher so that it waits for this job's deadline.
        watch_.notify_all();
        // The job runs unlocked, so Submit does not block on it and the watcher can reach the
        // client.
        lock.unlock();
        next.job(*client);
        lock.lock();
        current_.reset();
        watch_.notify_all();
    }
}

void HttpWorker::Watch() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // While a job is still running the watcher stays, even when stopping, and repeats the stop
        // until Run clears current_.
        if (stopping_ && !current_) return;
        if (!current_) {
            watch_.wait(lock);
        } else if (stopping_ || Clock::now() >= deadline_) {
            current_->stop();
            watch_.wait_for(lock, kStopRetry);
        } else {
            // A wake-up before the deadline does no harm, as the loop tests the state afresh.
            watch_.wait_until(lock, deadline_);
        }
    }
}

}  // namespace velora

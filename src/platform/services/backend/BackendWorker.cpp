/*
 * Worker threads share one queue under a mutex: submit() appends and wakes a thread, and serve()
 * takes jobs from the front until the destructor sets the stop flag.
 */
#include "platform/services/backend/BackendWorker.hpp"

namespace services {

BackendWorker::BackendWorker(std::size_t threads) {
    // With no thread, queued jobs would never run.
    if (threads == 0) threads = 1;
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
}

BackendWorker::~BackendWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void BackendWorker::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void BackendWorker::serve() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Run outside the lock, so other threads can submit and take jobs meanwhile.
        job();
    }
}

}  // namespace services

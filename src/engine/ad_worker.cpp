/*
 * Runs submitted jobs one by one on a single thread, with the mutex guarding the job list and both
 * counters.
 */
#include "engine/ad_worker.hpp"

namespace zd {

AdWorker::AdWorker() : thread_([this] { run(); }) {}

AdWorker::~AdWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void AdWorker::submit(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    ++submitted_;
  }
  wake_.notify_one();
}

// Jobs finish in order, so comparing counts is enough, and later submissions do not prolong the
// wait. A job must not call this: it would wait for itself.
void AdWorker::settle() {
  std::unique_lock lock(mutex_);
  const uint64_t target = submitted_;
  done_.wait(lock, [&] { return finished_ >= target; });
}

void AdWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    // Unlocked while the job runs, so that submit need not wait for it.
    lock.unlock();
    job();
    lock.lock();
    ++finished_;
    done_.notify_all();
  }
}

}  // namespace zd

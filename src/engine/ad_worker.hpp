#pragma once
// A thread of its own that runs jobs one at a time, in the order they were
// submitted. The advertising SDK produces its events there.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace zd {

class AdWorker {
 public:
  AdWorker();
  // Runs the jobs still waiting, then ends the thread.
  ~AdWorker();
  AdWorker(const AdWorker&) = delete;
  AdWorker& operator=(const AdWorker&) = delete;

  void submit(std::function<void()> job);
  // Returns once every job submitted before the call has run.
  void settle();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::function<void()>> jobs_;
  uint64_t submitted_ = 0;
  uint64_t finished_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above exists
};

}  // namespace zd

#pragma once
// Timed calls, repeating calls and sequences on game time. The world owns one
// and tells it the clock of every frame; the scheduler knows nothing of
// objects, so it can be driven by a test clock alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sequence.hpp"

namespace zd {

class Scheduler {
 public:
  // `owner` identifies what cancels or stops; `alive`, when given, is the
  // owner's liveness token: once it expires the call or sequence is dropped
  // without running.
  void call_after(const void* owner, std::weak_ptr<void> alive, double first, std::optional<double> period,
                  std::function<void()> call);
  void cancel_calls(const void* owner);
  void start_sequence(const void* owner, std::weak_ptr<void> alive, Sequence s);
  void stop_sequences(const void* owner);
  // Frees the frames of stopped sequences now rather than at the next run.
  void drop_stopped();
  void clear();

  // The game clock of the running frame; waits and due times count from it.
  void set_clock(double now, uint64_t frame) {
    now_ = now;
    frame_ = frame;
  }
  double now() const { return now_; }
  // Calls due now, each at most once, earliest first (ties in the order they
  // were made); then the sequences whose wait is over. Nothing runs while
  // the clock stands.
  void run(bool clock_running);

  size_t pending_calls() const { return calls_.size(); }
  size_t running_sequences() const { return sequences_.size(); }

 private:
  struct TimedCall {
    const void* owner = nullptr;
    std::weak_ptr<void> alive;
    bool guarded = false;
    std::function<void()> call;
    double due = 0;
    std::optional<double> period;
    uint64_t seq = 0;
    bool dead = false;
    bool gone() const { return dead || (guarded && alive.expired()); }
  };
  struct RunningSequence {
    const void* owner = nullptr;
    std::weak_ptr<void> alive;
    bool guarded = false;
    Sequence sequence;
    double due = 0;
    uint64_t frame = 0;
    bool cancelled = false;
  };

  void run_calls();
  void run_sequences();
  void schedule_wait(RunningSequence& r) const;

  std::vector<TimedCall> calls_;
  std::vector<std::unique_ptr<RunningSequence>> sequences_;
  uint64_t next_seq_ = 0;
  double now_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace zd

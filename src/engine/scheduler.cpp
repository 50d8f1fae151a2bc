/*
 * Keeps timed calls and running sequences in two lists and, in each run, fires the due calls
 * before it resumes the sequences whose wait is over. Due times are measured from the clock last
 * given to set_clock, so a frame sets its clock before it calls run. Cancelling by owner only
 * marks entries, which lets a callback cancel while a list is being walked; marked entries are
 * erased after the walk.
 */
#include "engine/scheduler.hpp"

#include <algorithm>

namespace zd {

namespace {
// Absorbs rounding in summed times: a call made at 0.1 with a delay of 0.2 is due at
// 0.30000000000000004 and still runs at 0.3.
constexpr double kDueEpsilon = 1e-9;
}  // namespace

void Scheduler::call_after(const void* owner, std::weak_ptr<void> alive, double first,
                           std::optional<double> period, std::function<void()> call) {
  TimedCall t;
  t.owner = owner;
  // A default weak_ptr also reports expired, so without this flag gone() would drop calls that
  // were given no token.
  t.guarded = !alive.expired();
  t.alive = std::move(alive);
  t.call = std::move(call);
  t.due = now_ + first;
  t.period = period;
  t.seq = next_seq_++;
  calls_.push_back(std::move(t));
}

void Scheduler::cancel_calls(const void* owner) {
  for (auto& t : calls_)
    if (t.owner == owner) t.dead = true;
}

void Scheduler::schedule_wait(RunningSequence& r) const {
  const Wait& w = r.sequence.wait();
  r.due = now_ + (w.kind == Wait::Kind::Seconds ? w.seconds : 0.0);
  r.frame = frame_;
}

void Scheduler::start_sequence(const void* owner, std::weak_ptr<void> alive, Sequence s) {
  if (s.done()) return;
  auto r = std::make_unique<RunningSequence>();
  r->owner = owner;
  r->guarded = !alive.expired();
  r->alive = std::move(alive);
  r->sequence = std::move(s);
  schedule_wait(*r);
  sequences_.push_back(std::move(r));
}

void Scheduler::stop_sequences(const void* owner) {
  for (auto& s : sequences_)
    if (s->owner == owner) s->cancelled = true;
}

void Scheduler::drop_stopped() {
  std::erase_if(sequences_, [](const auto& s) { return s->cancelled; });
}

void Scheduler::clear() {
  // Sequence frames first: they may hold what the calls refer to.
  sequences_.clear();
  calls_.clear();
}

void Scheduler::run(bool clock_running) {
  if (!clock_running) return;
  run_calls();
  run_sequences();
}

void Scheduler::run_calls() {
  // Calls made while these run are not due before the next frame.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].gone() && calls_[i].due <= now_ + kDueEpsilon) due.push_back(i);
  std::stable_sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
  });
  std::vector<uint64_t> due_seqs;
  for (size_t i : due) due_seqs.push_back(calls_[i].seq);
  for (uint64_t seq : due_seqs) {
    // Calls may add calls (and so move the vector): find by sequence number.
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const TimedCall& t) { return t.seq == seq; });
    if (it == calls_.end() || it->gone()) continue;
    // Copied, and the entry updated before the call, since a call that adds calls can move the
    // vector and leave `it` dangling.
    auto call = it->call;
    // Counts from the old due time, not from now, so a late frame causes no drift: due 1.0, period
    // 0.5, run at 1.2 gives 1.5.
    if (it->period)
      it->due += *it->period;
    else
      it->dead = true;
    call();
  }
  std::erase_if(calls_, [](const TimedCall& t) { return t.gone(); });
}

void Scheduler::run_sequences() {
  // Sequences started while these run wait for the next frame.
  const size_t count = sequences_.size();
  for (size_t i = 0; i < count && i < sequences_.size(); ++i) {
    // The pointer survives growth of the vector when a resumed sequence starts another.
    RunningSequence* r = sequences_[i].get();
    if (r->cancelled || (r->guarded && r->alive.expired())) {
      r->cancelled = true;
      continue;
    }
    const Wait& w = r->sequence.wait();
    const bool ready = w.kind == Wait::Kind::Frame ? frame_ > r->frame : now_ + kDueEpsilon >= r->due;
    if (!ready) continue;
    r->sequence.resume();
    if (r->sequence.done())
      r->cancelled = true;
    else
      schedule_wait(*r);
  }
  drop_stopped();
}

}  // namespace zd

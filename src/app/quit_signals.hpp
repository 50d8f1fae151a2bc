#pragma once
// SIGINT and SIGTERM as a request to quit. A phone's system ends a game by
// asking, and so does a terminal: the loop that polls this ends the game its
// orderly way, so everything written reaches the store. A second signal while
// that quit is under way ends the process at once, as the user plainly wants.
#include <csignal>

namespace zd {

class QuitSignals {
 public:
  // Takes over SIGINT and SIGTERM for the object's life.
  QuitSignals();
  // Gives the previous handlers back.
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The signal that asked to quit, 0 while none has.
  int received() const;
  bool requested() const { return received() != 0; }

 private:
  struct sigaction old_int_{};
  struct sigaction old_term_{};
};

}  // namespace zd

#include "app/quit_signals.hpp"

namespace zd {
namespace {

volatile std::sig_atomic_t g_received = 0;

void on_quit_signal(int signal) {
  g_received = signal;
  // Only async-signal-safe calls here; sigaction is one.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
}

}  // namespace

QuitSignals::QuitSignals() {
  g_received = 0;
  struct sigaction quit {};
  quit.sa_handler = on_quit_signal;
  sigemptyset(&quit.sa_mask);
  // A blocking write of the store that a signal interrupts goes on.
  quit.sa_flags = SA_RESTART;
  sigaction(SIGINT, &quit, &old_int_);
  sigaction(SIGTERM, &quit, &old_term_);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGINT, &old_int_, nullptr);
  sigaction(SIGTERM, &old_term_, nullptr);
}

int QuitSignals::received() const { return g_received; }

}  // namespace zd

/*
 * Checks an address, tells the listener about it, then records it or hands it to an opener
 * process. Control enters at open(); an address that is_web_address() turns down gets no further
 * than a warning in the log. A started process leaves its pid in children_, and reap() later
 * collects its exit status, so that ended openers do not linger as zombies.
 */
#include "engine/browser.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zd {

bool is_web_address(std::string_view url) {
  const auto starts = [&](std::string_view prefix) {
    return url.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
             return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
           });
  };
  size_t rest = 0;
  if (starts("https://")) rest = 8;
  else if (starts("http://")) rest = 7;
  else return false;
  const std::string_view after = url.substr(rest);
  if (after.empty() || after.front() == '/' || after.front() == '?' || after.front() == '#') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Where char is signed, bytes above 0x7f would be negative and pass for control characters
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

EngineBrowser::~EngineBrowser() { reap(false); }

void EngineBrowser::open(std::string_view url) {
  const std::string address(url);
  if (!is_web_address(address)) {
    log_.warning("browser: refused to open \"" + address + "\": only http and https addresses are opened");
    return;
  }
  if (on_open) on_open(address, setup_.mode == BrowserSetup::Mode::System);
  if (setup_.mode == BrowserSetup::Mode::Record) {
    opened_.push_back(address);
    return;
  }
  spawn(address);
}

namespace {

// The opener starts as the user's own program would: in a session of its
// own (so it outlives the game and its terminal), with default signal
// handling, and with none of the game's files open.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawnattr_init(&attr_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    // The mask and default signals set above take effect only with their flags here.
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    // Descriptors 0 to 2 stay open for the opener.
    posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
  const posix_spawnattr_t* attr() const { return &attr_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attr_;
  posix_spawn_file_actions_t actions_;
};

}  // namespace

void EngineBrowser::spawn(const std::string& url) {
  reap(false);
  // argv needs writable strings, hence the copies.
  std::string program = setup_.opener;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  const SpawnSettings settings;
  pid_t pid = 0;
  const int err = posix_spawnp(&pid, program.c_str(), settings.actions(), settings.attr(), argv, environ);
  // posix_spawnp returns its error number instead of setting errno.
  if (err != 0) {
    log_.error("browser: cannot start " + program + ": " + std::strerror(err));
    return;
  }
  children_.push_back(pid);
}

void EngineBrowser::reap(bool wait) {
  std::erase_if(children_, [wait](pid_t pid) {
    int status = 0;
    pid_t r;
    do {
      r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    // Under WNOHANG, 0 means still running, so the pid stays listed for a later call.
    return r != 0;  // ended, or not ours to wait for any more
  });
}

void EngineBrowser::wait_for_openers() { reap(true); }

}  // namespace zd

#pragma once
// The browser opener: in scenarios and tests it only records the addresses;
// on a desktop it starts the system's opener program directly, never through
// a shell, with the address as its one argument. Either way only http and
// https addresses get through.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

#include "platform/browser.hpp"
#include "platform/services.hpp"

namespace zd {

struct BrowserSetup {
  enum class Mode { Record, System };
  Mode mode = Mode::Record;
  std::string opener = "xdg-open";  // looked up on PATH
};

// An absolute http or https address with a host, and nothing in it that
// could end an argument or a line (no spaces or control characters).
bool is_web_address(std::string_view url);

class EngineBrowser final : public Browser {
 public:
  EngineBrowser(BrowserSetup setup, Log& log) : setup_(std::move(setup)), log_(log) {}
  // Collects the openers that have ended; those still running are left to
  // the system.
  ~EngineBrowser() override;
  EngineBrowser(const EngineBrowser&) = delete;
  EngineBrowser& operator=(const EngineBrowser&) = delete;

  void open(std::string_view url) override;
  // Told of every address let through, recorded or launched, so a front end
  // can show it.
  std::function<void(const std::string& url, bool launched)> on_open;

  std::vector<std::string> take_opened() { return std::exchange(opened_, {}); }
  // Waits for every opener started so far (tests).
  void wait_for_openers();

 private:
  void spawn(const std::string& url);
  void reap(bool wait);

  BrowserSetup setup_;
  Log& log_;
  std::vector<std::string> opened_;
  std::vector<pid_t> children_;
};

}  // namespace zd

// The browser opener: which addresses it lets through, what it records, and
// that the system's opener gets the address as one argument, with no shell
// in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "engine/browser.hpp"
#include "engine/engine.hpp"

namespace zd {
namespace {

TEST(Browser, OnlyHttpAndHttpsAddressesAreWebAddresses) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"https://myket.ir/developer/dev-123", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM/A?b=c#d", true},
      {"https://example.com/?q=$(id)&x=;ls", true},  // harmless without a shell
      {"https://", false},
      {"https:///path", false},
      {"http:example.com", false},
      {"file:///etc/passwd", false},
      {"myket://comment?id=com.vesktar.Zolmandrive", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"-https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"https://example.com/\t", false},
      {"", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(is_web_address(url), ok) << url;
}

TEST(Browser, RecordsWhatItWouldOpenAndRefusesTheRestWithALogLine) {
  EngineLog log;
  EngineBrowser b({BrowserSetup::Mode::Record, "xdg-open"}, log);
  b.open("https://myket.ir/dev");
  b.open("file:///etc/passwd");
  b.open("http://example.com");
  EXPECT_EQ(b.take_opened(), (std::vector<std::string>{"https://myket.ir/dev", "http://example.com"}));
  // take_opened hands over the record and empties it, so a second call finds nothing.
  EXPECT_TRUE(b.take_opened().empty());
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "warning: browser: refused to open \"file:///etc/passwd\": only http and https "
                             "addresses are opened"});
}

TEST(Browser, TellsItsWatcherOfEveryAddressLetThrough) {
  EngineLog log;
  EngineBrowser b({BrowserSetup::Mode::Record, "xdg-open"}, log);
  std::vector<std::pair<std::string, bool>> seen;
  // The flag says whether a program was launched. It is false here because Record mode starts
  // none, and the refused javascript address never reaches the callback.
  b.on_open = [&](const std::string& url, bool launched) { seen.emplace_back(url, launched); };
  b.open("javascript:alert(1)");
  b.open("https://myket.ir/dev");
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"https://myket.ir/dev", false}}));
  EXPECT_EQ(b.take_opened(), std::vector<std::string>{"https://myket.ir/dev"}) << "the record is kept as well";
}

// A stand-in for xdg-open that writes how many arguments it got and the
// first one, so a test can see exactly what the opener was given.
class FakeOpener : public ::testing::Test {
 protected:
  FakeOpener() {
    std::random_device rd;
    // Two random numbers in the folder name keep test processes that run at the same time out of
    // each other's files.
    dir = std::filesystem::temp_directory_path() / ("zd-browser-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    program = dir / "opener";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement;
    // Linux refuses to execute a file that is still open for writing. The listing of /proc/$$/fd
    // ties the fixture to systems with a Linux-style /proc.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s' \"$#\" > \"" << (dir / "count").string()
                           << "\"\nprintf '%s' \"$1\" > \"" << (dir / "first").string() << "\"\nls /proc/$$/fd > \""
                           << (dir / "fds").string() << "\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }
  ~FakeOpener() override {
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Gives an empty string when the file does not exist, so callers that need proof that the script
  // ran must check for content.
  std::string read(const char* name) const {
    std::ifstream in(dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir;
  std::filesystem::path program;
  EngineLog log;
};

TEST_F(FakeOpener, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  EngineBrowser b({BrowserSetup::Mode::System, program.string()}, log);
  const std::string marker = (dir / "injected").string();
  // A shell would run one of the touch commands and create the marker file. ${IFS} takes the place
  // of spaces, since an address holding a real space would be refused before it reached the
  // opener.
  const std::string url = "https://example.com/?a=$(touch${IFS}" + marker + ")&b=;touch${IFS}" + marker +
                          "&c='\"`touch${IFS}" + marker + "`";
  b.open(url);
  // The script runs in its own process, so its output files can be read only after this wait.
  b.wait_for_openers();
  EXPECT_EQ(read("count"), "1");
  EXPECT_EQ(read("first"), url);
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_TRUE(b.take_opened().empty()) << "a desktop opens, it does not record";
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(FakeOpener, TheOpenerGetsNoneOfTheGamesOpenFiles) {
  // A descriptor without close-on-exec, as a library might leave one.
  constexpr int kGameFile = 200;
  // dup2 leaves close-on-exec off on the new descriptor, so the child would inherit 200 unless the
  // launch code closes it.
  ASSERT_EQ(dup2(STDERR_FILENO, kGameFile), kGameFile);
  EngineBrowser b({BrowserSetup::Mode::System, program.string()}, log);
  b.open("https://example.com");
  b.wait_for_openers();
  close(kGameFile);
  std::istringstream fds(read("fds"));
  std::vector<std::string> open;
  for (std::string fd; fds >> fd;) open.push_back(fd);
  // An empty listing would let the next check pass without proving anything, so the script must
  // first be shown to have written one.
  EXPECT_FALSE(open.empty()) << "the opener ran";
  EXPECT_EQ(std::find(open.begin(), open.end(), std::to_string(kGameFile)), open.end());
}

TEST_F(FakeOpener, ARefusedAddressNeverStartsTheOpener) {
  EngineBrowser b({BrowserSetup::Mode::System, program.string()}, log);
  b.open("file:///etc/passwd");
  b.open("myket://comment?id=1");
  b.wait_for_openers();
  // The script writes "count" whenever it runs, so its absence shows that neither address started
  // it.
  EXPECT_FALSE(std::filesystem::exists(dir / "count"));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(FakeOpener, AMissingOpenerIsAnErrorLine) {
  EngineBrowser b({BrowserSetup::Mode::System, (dir / "no-such-opener").string()}, log);
  b.open("https://example.com");
  b.wait_for_openers();
  ASSERT_EQ(log.lines().size(), 1u);
  // rfind with position 0 is a prefix test; the rest of the line, which depends on the random
  // folder, is left unchecked.
  EXPECT_EQ(log.lines()[0].rfind("error: browser: cannot start ", 0), 0u) << log.lines()[0];
}

}  // namespace
}  // namespace zd

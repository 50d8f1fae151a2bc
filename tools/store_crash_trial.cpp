// Kill trials of the settings store: a child process writes and flushes a
// counter (and a text that changes size with it) as fast as it can and
// reports each flush once it returned; the parent kills it with SIGKILL at a
// random moment, then reopens the file and checks that the last reported
// flush is there (or the one after, which may have landed unreported), that
// nothing was moved aside and that SQLite's integrity check says "ok".
//
//   zd_store_crash_trial [--trials N] [--seed N] [--max-ms N]
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/sqlite_store.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;

class CountingLog final : public Log {
 public:
  void info(std::string_view) override {}
  void warning(std::string_view) override {}
  void error(std::string_view line) override {
    ++errors;
    std::fprintf(stderr, "store: %.*s\n", static_cast<int>(line.size()), line.data());
  }
  int errors = 0;
};

std::string text_for(int32_t n) { return std::string(static_cast<size_t>(n % 97) * 37, static_cast<char>('a' + n % 26)); }

[[noreturn]] void writer(const fs::path& file, int report_fd) {
  CountingLog log;
  SqliteStore store(file, log);
  for (;;) {
    const int32_t n = store.get_int("counter", 0) + 1;
    store.set_int("counter", n);
    store.set_string("text", text_for(n));
    store.set_int("key" + std::to_string(n % 50), n);
    store.flush();
    const std::string line = std::to_string(n) + "\n";
    if (write(report_fd, line.data(), line.size()) < 0) _exit(1);
  }
}

std::string integrity(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return answer;
}

// One trial; answers false after saying what broke.
// `held` is what the file held before: a child killed before its first
// report leaves that, or that plus one.
bool trial(const fs::path& dir, int number, std::mt19937_64& rng, int max_ms, long& held) {
  const fs::path file = dir / "settings.db";
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    writer(file, fds[1]);
  }
  close(fds[1]);
  std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, max_ms * 1000)(rng)));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // Every report the child made before it died is in the pipe.
  std::string reports;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) reports.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  long last = held;
  if (const size_t end = reports.find_last_of('\n'); end != std::string::npos) {
    const size_t start = reports.find_last_of('\n', end == 0 ? 0 : end - 1);
    last = std::stol(reports.substr(start == std::string::npos ? 0 : start + 1, end));
  }
  CountingLog log;
  long found = 0;
  {
    SqliteStore reopened(file, log);
    found = reopened.durable_int("counter").value_or(0);
    const auto text = reopened.durable_string("text");
    if (found > 0 && text != text_for(static_cast<int32_t>(found))) {
      std::fprintf(stderr, "trial %d: the text does not belong to counter %ld (a torn transaction)\n", number, found);
      return false;
    }
  }
  held = found;
  const std::string check = integrity(file);
  bool ok = true;
  if (found != last && found != last + 1) {
    std::fprintf(stderr, "trial %d: last reported flush %ld, the file holds %ld\n", number, last, found);
    ok = false;
  }
  if (check != "ok") {
    std::fprintf(stderr, "trial %d: integrity check: %s\n", number, check.c_str());
    ok = false;
  }
  if (log.errors) {
    std::fprintf(stderr, "trial %d: reopening the store reported errors\n", number);
    ok = false;
  }
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) {
      std::fprintf(stderr, "trial %d: %s was moved aside\n", number, entry.path().c_str());
      ok = false;
    }
  return ok;
}

int run(int argc, char** argv) {
  int trials = 100, max_ms = 50;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--trials") trials = std::atoi(argv[i + 1]);
    else if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (flag == "--max-ms") max_ms = std::atoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "store crash trial: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  std::string pattern = (fs::temp_directory_path() / "zd-crash-trial-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path dir = pattern;
  std::mt19937_64 rng(seed);
  int failed = 0;
  long held = 0;
  // The counter carries on from trial to trial in the same file, so later
  // trials also kill writes into a store that has grown.
  for (int t = 0; t < trials; ++t) failed += !trial(dir, t, rng, max_ms, held);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  std::printf("store crash trials: %d trials, %ld flushes survived in all, %d failed\n", trials, held, failed);
  return failed ? 1 : 0;
}

}  // namespace
}  // namespace zd

int main(int argc, char** argv) { return zd::run(argc, argv); }

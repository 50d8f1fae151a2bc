/*
 * Checks a settings store that answers from memory, writes pending changes to a SQLite file on
 * flush, and falls back to memory alone when it has no usable file. Most tests fill one store in a
 * scratch folder, end it by scope, abandon() or a kill, then open a second store on the same file
 * to see what lasted. The log they pass in shows which problems were reported. Damage is prepared
 * with raw bytes or bare SQLite, while process limits and dropped rights are confined to a forked
 * child that reports failures through a pipe.
 */
#include "engine/sqlite_store.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/environment_guard.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Copies the lines, since a string_view need not outlive the call, and keeps them apart by
// severity so that tests can count them.
class RecordingLog final : public Log {
 public:
  void info(std::string_view line) override { infos.emplace_back(line); }
  void warning(std::string_view line) override { warnings.emplace_back(line); }
  void error(std::string_view line) override { errors.emplace_back(line); }
  // Counts all severities, so a size of 1 together with one error proves that there was no info
  // line or warning.
  size_t size() const { return infos.size() + warnings.size() + errors.size(); }

  std::vector<std::string> infos;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
};

// A folder of its own for every test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    // The process id keeps parallel test processes apart, and the counter keeps the tests of one
    // process apart.
    static int counter = 0;
    path_ = fs::path(::testing::TempDir()) /
            ("zd_store_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    // A folder left by an earlier process with the same id would bring old files into the test.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    // The overload with an error code does not throw for a failed removal, which would end the
    // program from a destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The generator's output is fixed by the standard, so a seed gives the same bytes in every run.
std::string garbage(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random() & 0xff);
  return out;
}

// Runs SQL on a file with bare SQLite, as another program would.
void run_sql(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // A failed ASSERT leaves only this function. The calling test goes on.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  // Copied before the message is freed, and checked after the close, so that a failed statement
  // does not leave the database open.
  const std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Gives -1 when the file, the table or the row cannot be read, which no real count equals.
int64_t count_rows(const fs::path& file) {
  sqlite3* db = nullptr;
  int64_t count = -1;
  // Read-only without the create flag, so a missing file is an error instead of a new empty
  // database.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM settings", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return count;
}

// The copies a damaged store was moved to, without their journal companions.
std::vector<fs::path> aside_copies(const fs::path& dir, std::string_view name = "settings.db") {
  std::vector<fs::path> out;
  const std::string prefix = std::string(name) + ".damaged-";
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    const auto ends = [&](std::string_view suffix) { return std::string_view(file).ends_with(suffix); };
    if (file.starts_with(prefix) && !ends("-wal") && !ends("-shm") && !ends("-journal"))
      out.push_back(entry.path());
  }
  // A directory is listed in no particular order, so the sort makes results repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// Checks in a forked child, where gtest must not run: failures come back to
// the parent as lines of text.
class ChildChecks {
 public:
  // Borrows the pipe's write end. Closing it is left to the end of the child process.
  explicit ChildChecks(int fd) : fd_(fd) {}
  void expect(bool ok, std::string_view what) const {
    if (ok) return;
    const std::string line = std::string(what) + "\n";
    // A failure that cannot be reported still reaches the parent, through the exit status.
    if (::write(fd_, line.data(), line.size()) < 0) _exit(3);
  }

 private:
  int fd_;
};

// The child runs the body and writes failed checks to the pipe; the parent collects them until the
// pipe ends. An empty result means that every check passed and the child ended normally.
std::string run_in_child(const std::function<void(const ChildChecks&)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  // Output still buffered here would be copied into the child and could be printed twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return "fork failed";
  if (pid == 0) {
    close(fds[0]);
    body(ChildChecks(fds[1]));
    // By now the body has returned and its stores have ended. _exit skips the exit handlers and
    // static destructors inherited from the test program.
    _exit(0);
  }
  // While the parent holds a write end of its own, the read below never sees the end of the pipe.
  close(fds[1]);
  std::string report;
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Waiting comes after reading: a child that fills the pipe blocks until someone reads, and the
  // two would wait for each other.
  waitpid(pid, &status, 0);
  // A crash writes no text, so the status is what keeps it from looking like success.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    report += "child ended abnormally, status " + std::to_string(status) + "\n";
  return report;
}

// Where a test needs a user that file permissions apply to, a child running
// as root gives up its rights.
bool become_unprivileged() {
  if (geteuid() != 0) return true;
  // The group goes first, because after setuid the process no longer has the right to change it.
  // The step cannot be undone, so this belongs in a child.
  return setgid(65534) == 0 && setuid(65534) == 0;
}

// ---------------------------------------------------------------------------

TEST(SqliteStoreValues, ReadsGiveTheWrittenValueOrTheCallersFallback) {
  ScratchDir dir;
  RecordingLog log;
  SqliteStore store(dir / "settings.db", log);

  EXPECT_EQ(store.get_int("AllScore"), 0);
  EXPECT_EQ(store.get_int("AllScore", -7), -7);
  EXPECT_EQ(store.get_string("parking"), "");
  EXPECT_EQ(store.get_string("parking", "none"), "none");

  store.set_int("AllScore", 1500);
  store.set_string("parking", "3");
  EXPECT_EQ(store.get_int("AllScore", -7), 1500);
  EXPECT_EQ(store.get_string("parking", "none"), "3");

  // The other kind than stored reads as absent.
  EXPECT_EQ(store.get_string("AllScore", "none"), "none");
  EXPECT_EQ(store.get_int("parking", -7), -7);
  // The find functions tell an absent value from one that happens to equal the fallback.
  EXPECT_EQ(store.find_string("AllScore"), std::nullopt);
  EXPECT_EQ(store.find_int("parking"), std::nullopt);
  EXPECT_EQ(store.find_int("AllScore"), 1500);
  EXPECT_EQ(store.find_string("parking"), "3");
  EXPECT_EQ(log.size(), 0u);
}

TEST(SqliteStoreValues, EveryValueSurvivesFlushAndReopenExactly) {
  const std::vector<std::pair<std::string, int32_t>> numbers = {
      {"zero", 0}, {"one", 1}, {"minus one", -1}, {"largest", INT32_MAX}, {"smallest", INT32_MIN}};
  // The text with a nul gives its length, 3, because a plain literal would end at "a".
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"empty", ""},
      {"on", "On"},
      {"persian", "کد تخفیف"},
      {"with nul", std::string("a\0b", 3)},
      {"quote", "it's \"quoted\"; --"},
      {"long", std::string(100000, 'z')},
      {"date", "2024-03-01T10:20:30.1234567+03:30"}};
  ScratchDir dir;
  RecordingLog log;
  {
    SqliteStore store(dir / "settings.db", log);
    for (const auto& [key, value] : numbers) store.set_int(key, value);
    for (const auto& [key, value] : texts) store.set_string(key, value);
    store.flush();
    // Keeps the destructor from writing, so whatever the second store finds was written by the
    // flush.
    store.abandon();
  }
  SqliteStore reopened(dir / "settings.db", log);
  for (const auto& [key, value] : numbers) {
    EXPECT_EQ(reopened.find_int(key), value) << key;
    EXPECT_EQ(reopened.find_string(key), std::nullopt) << key;
  }
  for (const auto& [key, value] : texts) {
    EXPECT_EQ(reopened.find_string(key), value) << key;
    EXPECT_EQ(reopened.find_int(key), std::nullopt) << key;
  }
  EXPECT_EQ(log.size(), 0u);
}

TEST(SqliteStoreValues, WritingOneKindReplacesTheOther) {
  using Write = std::variant<int32_t, std::string>;
  struct Case {
    const char* name;
    std::vector<Write> writes;
    // With a flush between, the second write has to replace a value already in the file. Without
    // one it replaces a pending value.
    bool flush_between;
  };
  const std::vector<Case> cases = {
      {"int then text", {Write(5), Write("x")}, false},
      {"text then int", {Write("x"), Write(5)}, false},
      {"int, text, int", {Write(5), Write("x"), Write(6)}, false},
      {"int then text, flushed between", {Write(5), Write("x")}, true},
      {"text then int, flushed between", {Write("x"), Write(5)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    RecordingLog log;
    const Write& last = c.writes.back();
    // Runs against the live store and again after reopening, so memory and file are held to the
    // same result.
    const auto check = [&](SqliteStore& store) {
      if (const auto* number = std::get_if<int32_t>(&last)) {
        EXPECT_EQ(store.find_int("k"), *number);
        EXPECT_EQ(store.find_string("k"), std::nullopt);
      } else {
        EXPECT_EQ(store.find_string("k"), std::get<std::string>(last));
        EXPECT_EQ(store.find_int("k"), std::nullopt);
      }
    };
    {
      SqliteStore store(dir / "settings.db", log);
      for (const Write& write : c.writes) {
        if (const auto* number = std::get_if<int32_t>(&write))
          store.set_int("k", *number);
        else
          store.set_string("k", std::get<std::string>(write));
        if (c.flush_between) store.flush();
      }
      check(store);
      store.flush();
    }
    SqliteStore reopened(dir / "settings.db", log);
    check(reopened);
    // A key takes one row whatever its kind. A row left over from the old kind would make it 2.
    EXPECT_EQ(count_rows(dir / "settings.db"), 1);
    EXPECT_EQ(log.size(), 0u);
  }
}

TEST(SqliteStoreValues, AnOrderlyEndKeepsEveryWrite) {
  ScratchDir dir;
  RecordingLog log;
  {
    SqliteStore store(dir / "settings.db", log);
    store.set_int("CarID", 4);
    // No flush follows: the destructor at the end of this scope has to write both values.
    store.set_string("Level3", "On");
  }
  SqliteStore reopened(dir / "settings.db", log);
  EXPECT_EQ(reopened.find_int("CarID"), 4);
  EXPECT_EQ(reopened.find_string("Level3"), "On");
  EXPECT_EQ(log.size(), 0u);
}

TEST(SqliteStoreValues, AnAbruptEndLosesOnlyWhatWasNeverFlushed) {
  ScratchDir dir;
  RecordingLog log;
  {
    SqliteStore store(dir / "settings.db", log);
    store.set_int("AllScore", 100);
    store.set_string("Level1", "On");
    store.flush();
    // From here the store holds 900 in memory and 100 in the file, and only the 100 may survive.
    store.set_int("AllScore", 900);
    store.set_int("CarID", 2);
    store.abandon();
    // Like a dead process: nothing is read or written any more, and the
    // destructor writes nothing either.
    EXPECT_EQ(store.get_int("AllScore", -1), -1);
    store.set_int("late", 1);
    store.flush();
    EXPECT_EQ(store.durable_int("AllScore"), std::nullopt);
  }
  SqliteStore reopened(dir / "settings.db", log);
  EXPECT_EQ(reopened.find_int("AllScore"), 100);
  EXPECT_EQ(reopened.find_string("Level1"), "On");
  EXPECT_EQ(reopened.find_int("CarID"), std::nullopt);
  EXPECT_EQ(reopened.find_int("late"), std::nullopt);
  EXPECT_EQ(log.size(), 0u);
}

TEST(SqliteStoreValues, SigkillOfARealProcessKeepsExactlyTheFlushedWrites) {
  ScratchDir dir;
  const fs::path file = dir / "settings.db";
  // The child uses this pipe to say that its writes are done, so the kill cannot come too early.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(ready[0]);
    RecordingLog log;
    SqliteStore store(file, log);
    store.set_int("A", 1);
    store.set_string("A text", "kept");
    store.flush();
    // Made after the flush, so B and the 99 exist only in the child's memory when it dies.
    store.set_int("B", 2);
    store.set_int("A", 99);
    if (::write(ready[1], "r", 1) != 1) _exit(2);
    // The child never leaves this loop, so the store's destructor does not run and cannot save the
    // pending writes.
    for (;;) pause();
  }
  // With the parent's write end closed, a child that dies early makes the read return 0 instead of
  // hanging.
  close(ready[1]);
  char signal_byte = 0;
  const ssize_t got = read(ready[0], &signal_byte, 1);
  close(ready[0]);
  // Kill and wait come before the assertions, so a failed one does not leave the child behind.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(got, 1) << "the child ended before it was ready";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  RecordingLog log;
  SqliteStore reopened(file, log);
  EXPECT_EQ(reopened.find_int("A"), 1);
  EXPECT_EQ(reopened.find_string("A text"), "kept");
  EXPECT_EQ(reopened.find_int("B"), std::nullopt);
  EXPECT_EQ(log.size(), 0u);
}

// ---------------------------------------------------------------------------

TEST(SqliteStoreDurable, DurableReadsSeeOnlyFlushedWrites) {
  ScratchDir dir;
  RecordingLog log;
  SqliteStore store(dir / "settings.db", log);
  store.set_int("AllScore", 10);
  store.set_string("Level2", "On");
  EXPECT_EQ(store.find_int("AllScore"), 10);
  // The find functions see the pending 10, while the durable ones report what has reached the
  // file.
  EXPECT_EQ(store.durable_int("AllScore"), std::nullopt);
  EXPECT_EQ(store.durable_string("Level2"), std::nullopt);

  store.flush();
  EXPECT_EQ(store.durable_int("AllScore"), 10);
  EXPECT_EQ(store.durable_string("Level2"), "On");
  EXPECT_EQ(store.durable_string("AllScore"), std::nullopt);
  EXPECT_EQ(store.durable_int("Level2"), std::nullopt);

  store.set_int("AllScore", 20);
  // Changes the kind as well: until the flush the file still holds the text "On", and afterwards
  // the number 5 and no text.
  store.set_int("Level2", 5);
  EXPECT_EQ(store.durable_int("AllScore"), 10);
  EXPECT_EQ(store.durable_string("Level2"), "On");
  EXPECT_EQ(store.durable_int("Level2"), std::nullopt);
  store.flush();
  EXPECT_EQ(store.durable_int("AllScore"), 20);
  EXPECT_EQ(store.durable_int("Level2"), 5);
  EXPECT_EQ(store.durable_string("Level2"), std::nullopt);
  EXPECT_EQ(log.size(), 0u);
}

TEST(SqliteStoreDurable, SeedIsDurableAtOnceAndLeavesOtherChangesPending) {
  ScratchDir dir;
  RecordingLog log;
  {
    SqliteStore store(dir / "settings.db", log);
    store.set_int("pending", 1);
    store.set_int("both", 1);
    store.seed("AllScore", 99999);
    store.seed("levelparking3", "On");
    // This key has a pending 1, which the seed overrides: 2 is in the file at once.
    store.seed("both", 2);
    EXPECT_EQ(store.find_int("AllScore"), 99999);
    EXPECT_EQ(store.durable_int("AllScore"), 99999);
    EXPECT_EQ(store.durable_string("levelparking3"), "On");
    EXPECT_EQ(store.durable_int("both"), 2);
    EXPECT_EQ(store.durable_int("pending"), std::nullopt);
    // Without this the destructor would write the pending key too, and the reopened store could
    // not show the difference.
    store.abandon();
  }
  SqliteStore reopened(dir / "settings.db", log);
  EXPECT_EQ(reopened.find_int("AllScore"), 99999);
  EXPECT_EQ(reopened.find_string("levelparking3"), "On");
  EXPECT_EQ(reopened.find_int("both"), 2);
  EXPECT_EQ(reopened.find_int("pending"), std::nullopt);
  EXPECT_EQ(log.size(), 0u);
}

// ---------------------------------------------------------------------------

std::string persian_run(size_t letters) {
  std::string out;
  // The letter takes two bytes in UTF-8, so 10000 letters make a key of 20000 bytes.
  for (size_t i = 0; i < letters; ++i) out += "ک";
  return out;
}

TEST(SqliteStoreKeys, HostileKeysRoundTripWithoutTouchingOtherKeys) {
  struct Case {
    const char* name;
    std::string key;
  };
  const std::vector<Case> cases = {
      {"statement injection", "'; DROP TABLE settings; --"},
      {"double quotes", "\"); DELETE FROM settings; --"},
      {"percent", "%"},
      {"underscore", "_"},
      {"pattern after the code prefix", "DiscountCode_LastUsed_%"},
      {"persian", "کد تخفیف"},
      {"persian code key", "DiscountCode_LastUsed_کد تخفیف"},
      {"10000 characters", std::string(10000, 'k')},
      {"10000 persian letters", persian_run(10000)},
      {"empty", ""},
      {"parameter markers", "?1 :name @x $y"},
      {"control characters", "line\nbreak\ttab\r"},
      {"embedded nul", std::string("DiscountCode_LastUsed_\0X", 24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.key.size()) + " bytes)");
    ScratchDir dir;
    const fs::path file = dir / "settings.db";
    RecordingLog log;
    const std::string value = "value of " + c.key;
    {
      SqliteStore store(file, log);
      store.seed("AllScore", 1234);
      // A key that is also the name of the table.
      store.seed("settings", "bystander");
      // The same 22 bytes begin the key with the embedded nul, so a key cut off at the nul would
      // land on this entry.
      store.seed("DiscountCode_LastUsed_", "prefix only");
      // Absent before it is written. Taken as a pattern, "%" would match the seeded keys here.
      EXPECT_EQ(store.find_string(c.key), std::nullopt);
      EXPECT_EQ(store.durable_string(c.key), std::nullopt);
      store.set_string(c.key, value);
      store.flush();
      EXPECT_EQ(store.durable_string(c.key), value);
    }
    SqliteStore reopened(file, log);
    EXPECT_EQ(reopened.find_string(c.key), value);
    EXPECT_EQ(reopened.find_int("AllScore"), 1234);
    EXPECT_EQ(reopened.find_string("settings"), "bystander");
    EXPECT_EQ(reopened.find_string("DiscountCode_LastUsed_"), "prefix only");
    // The three seeded keys and the one under test. A row too many means a key was split, and a
    // row too few means one was overwritten or deleted.
    EXPECT_EQ(count_rows(file), 4);
    EXPECT_EQ(log.size(), 0u);
  }
}

TEST(SqliteStoreKeys, KeysThatDifferOnlyInCaseOrSpacingStayApart) {
  // A collation that ignores case or trailing spaces would merge some of these.
  const std::vector<std::string> keys = {"CODE", "code", "Code", "code ", " code"};
  ScratchDir dir;
  RecordingLog log;
  {
    SqliteStore store(dir / "settings.db", log);
    // The value is the key's index, so if two keys shared a row, the earlier one would read back
    // the later index.
    for (size_t i = 0; i < keys.size(); ++i) store.set_int(keys[i], static_cast<int32_t>(i));
  }
  SqliteStore reopened(dir / "settings.db", log);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(reopened.find_int(keys[i]), static_cast<int32_t>(i)) << keys[i];
  EXPECT_EQ(count_rows(dir / "settings.db"), static_cast<int64_t>(keys.size()));
}

TEST(SqliteStoreKeys, AStringViewWithoutDataIsTheEmptyKey) {
  ScratchDir dir;
  RecordingLog log;
  SqliteStore store(dir / "settings.db", log);
  store.seed("", 7);
  // This view has a null data pointer, unlike the literal above. Passed to SQLite as it is, it
  // would be bound as NULL, which equals no key.
  EXPECT_EQ(store.durable_int(std::string_view()), 7);
  EXPECT_EQ(store.find_int(std::string_view()), 7);
}

// ---------------------------------------------------------------------------

// A store holding a few values, closed cleanly, so its file stands alone.
void make_store(const fs::path& file, int values = 3, size_t text_size = 8) {
  RecordingLog log;
  SqliteStore store(file, log);
  // Value i repeats the letter 'a' + i % 26, so by default key1 is "bbbbbbbb", and key26 starts
  // again at 'a'.
  for (int i = 0; i < values; ++i)
    store.set_string("key" + std::to_string(i), std::string(text_size, static_cast<char>('a' + i % 26)));
  // The damage tests look for this entry to tell whether the old file's values were taken over.
  store.set_int("x", 5);
}

TEST(SqliteStoreDamage, AnUnusableFileIsMovedAsideIntactAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const std::vector<Case> cases = {
      {"garbage bytes", [](const fs::path& f) { write_bytes(f, garbage(4096, 1)); }},
      {"a short text", [](const fs::path& f) { write_bytes(f, "not a database\n"); }},
      {"a SQLite header followed by garbage",
       [](const fs::path& f) { write_bytes(f, std::string("SQLite format 3\0", 16) + garbage(8176, 2)); }},
      {"a SQLite database of another program",
       [](const fs::path& f) { run_sql(f, "CREATE TABLE users(name TEXT); INSERT INTO users VALUES('ali');"); }},
      {"another program's table named like ours",
       [](const fs::path& f) {
         // Has a key x as well, so a store that went by the table's name alone could take the row
         // for its own.
         run_sql(f, "CREATE TABLE settings(key TEXT PRIMARY KEY, kind INTEGER, int_value INTEGER, "
                    "text_value TEXT); INSERT INTO settings VALUES('x', 0, 1, NULL);");
       }},
      {"a store of a newer version",
       [](const fs::path& f) {
         // A complete store apart from the raised version, so nothing else can be the reason for
         // refusing it.
         make_store(f);
         run_sql(f, "PRAGMA user_version=2;");
       }},
      {"a store whose row was edited by hand",
       [](const fs::path& f) {
         make_store(f);
         run_sql(f, "PRAGMA ignore_check_constraints=1; UPDATE settings SET int_value=5000000000 WHERE key='x';");
       }},
      {"a store with a damaged page",
       [](const fs::path& f) {
         // 400 texts of 200 bytes are at least 80000 bytes, well over the 20480 required below, so
         // the damaged page lies inside the file.
         make_store(f, 400, 200);
         std::string bytes = read_bytes(f);
         ASSERT_GT(bytes.size(), 5u * 4096);
         // Overwrites bytes 12288 to 16383. The header at the start stays whole, so the file still
         // looks like a database at first sight.
         bytes.replace(3 * 4096, 4096, garbage(4096, 3));
         write_bytes(f, bytes);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path file = dir / "settings.db";
    c.make(file);
    // With a journal beside it the file would not hold everything, and the comparison of its bytes
    // would prove little.
    ASSERT_FALSE(fs::exists(dir / "settings.db-wal"));
    const std::string before = read_bytes(file);
    RecordingLog log;
    {
      SqliteStore store(file, log);
      EXPECT_TRUE(store.persistent());
      // None of the old values may be taken over, not even those of the cases that hold a readable
      // x.
      EXPECT_EQ(store.find_int("x"), std::nullopt);
      store.set_int("after", 1);
    }
    const std::vector<fs::path> copies = aside_copies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    // The move must not change a byte, since the copy is all that is left of the user's data.
    EXPECT_EQ(read_bytes(copies[0]), before);
    ASSERT_EQ(log.size(), 1u);
    ASSERT_EQ(log.errors.size(), 1u);
    // The message has to name the file and its copy, so that a user can find the data again.
    EXPECT_NE(log.errors[0].find(file.string()), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find(copies[0].string()), std::string::npos) << log.errors[0];

    RecordingLog again;
    // Opens without a word, which shows that the replacement is itself a valid store.
    SqliteStore reopened(file, again);
    EXPECT_EQ(reopened.find_int("after"), 1);
    EXPECT_EQ(again.size(), 0u);
  }
}

// Only a regular file is ours to move: renaming a folder, a device node or a
// link aside would break whatever else relies on it.
TEST(SqliteStoreDamage, AFolderInThePlaceOfTheFileIsLeftAloneAndTheStoreKeptInMemory) {
  ScratchDir dir;
  const fs::path file = dir / "settings.db";
  fs::create_directory(file);
  // A file inside shows whether the folder was emptied or replaced.
  write_bytes(file / "keep.txt", "keep me");
  RecordingLog log;
  {
    SqliteStore store(file, log);
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("a folder, not a regular file, and is left untouched"), std::string::npos)
        << log.errors[0];
    store.set_int("after", 1);
    EXPECT_EQ(store.get_int("after"), 1);
  }
  EXPECT_TRUE(aside_copies(dir.path()).empty());
  EXPECT_EQ(read_bytes(file / "keep.txt"), "keep me");
  EXPECT_TRUE(fs::is_directory(file));
}

TEST(SqliteStoreDamage, ANamedPipeInThePlaceOfTheFileIsLeftAlone) {
  ScratchDir dir;
  const fs::path file = dir / "settings.db";
  // Opening a pipe can block until its other end is opened, so a store that tried it first could
  // hang here.
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  RecordingLog log;
  {
    SqliteStore store(file, log);
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("a named pipe"), std::string::npos) << log.errors[0];
  }
  EXPECT_TRUE(aside_copies(dir.path()).empty());
  // Asks about the entry itself, so a pipe that was replaced by a regular file would show.
  EXPECT_EQ(fs::symlink_status(file).type(), fs::file_type::fifo);
}

TEST(SqliteStorePath, ProblemsOfANamedStoreAreFoundBeforeAnythingIsTouched) {
  ScratchDir dir;
  write_bytes(dir / "plain.db", "");
  fs::create_directory(dir / "folder");
  fs::create_symlink(dir / "plain.db", dir / "link.db");
  ASSERT_EQ(::mkfifo((dir / "pipe.db").c_str(), 0600), 0);
  struct Case {
    fs::path path;
    // If false, a missing parent is no problem, as the store creates missing folders itself.
    bool folder_must_exist;
    const char* says;  // nullptr: usable
  };
  // The same missing folder appears with both flags, and is a problem only when it must exist. A
  // file used as a parent counts as a missing folder.
  const std::vector<Case> cases = {
      {"", false, "name is empty"},
      {dir / "plain.db", true, nullptr},
      {dir / "new.db", true, nullptr},
      {dir / "missing" / "new.db", false, nullptr},
      {dir / "missing" / "new.db", true, "does not exist"},
      {dir / "plain.db" / "new.db", true, "does not exist"},
      {dir / "folder", true, "is a folder"},
      {dir / "link.db", true, "is a symbolic link"},
      {dir / "pipe.db", true, "is a named pipe"},
  };
  for (const auto& c : cases) {
    const auto problem = SqliteStore::path_problem(c.path, c.folder_must_exist);
    if (!c.says) {
      EXPECT_FALSE(problem) << c.path << ": " << *problem;
    } else {
      ASSERT_TRUE(problem) << c.path;
      EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
    }
  }
  // The check must look at the link without replacing it.
  EXPECT_EQ(fs::symlink_status(dir / "link.db").type(), fs::file_type::symlink);
}

TEST(SqliteStoreDamage, JournalFilesGoAsideWithTheirDatabase) {
  ScratchDir dir;
  const fs::path file = dir / "settings.db";
  write_bytes(file, garbage(4096, 4));
  // SQLite finds these by the database's name, so if they stayed they would be taken for the
  // journals of the fresh file.
  write_bytes(dir / "settings.db-wal", "wal bytes");
  write_bytes(dir / "settings.db-journal", "journal bytes");
  RecordingLog log;
  {
    SqliteStore store(file, log);
    store.set_int("after", 1);
  }
  const std::vector<fs::path> copies = aside_copies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  // The suffix follows the copy's full name, so the moved database and its journals still belong
  // together.
  EXPECT_EQ(read_bytes(copies[0].string() + "-wal"), "wal bytes");
  EXPECT_EQ(read_bytes(copies[0].string() + "-journal"), "journal bytes");
  EXPECT_FALSE(fs::exists(dir / "settings.db-journal"));
  SqliteStore reopened(file, log);
  EXPECT_EQ(reopened.find_int("after"), 1);
  // Both stores share this log, so the one error is from the first opening and the second was
  // quiet.
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(SqliteStoreDamage, ASecondDamagedFileNeverReplacesTheFirstCopy) {
  ScratchDir dir;
  const fs::path file = dir / "settings.db";
  RecordingLog log;
  write_bytes(file, "first damaged file");
  { SqliteStore store(file, log); }
  // Overwrites the fresh database left by the first store, so the next opening has to find a
  // second free name.
  write_bytes(file, "second damaged file");
  { SqliteStore store(file, log); }
  const std::vector<fs::path> copies = aside_copies(dir.path());
  ASSERT_EQ(copies.size(), 2u);
  // Compared as a set, so the test does not depend on which copy sorts first.
  const std::set<std::string> contents = {read_bytes(copies[0]), read_bytes(copies[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"first damaged file", "second damaged file"}));
  EXPECT_EQ(log.errors.size(), 2u);
}

TEST(SqliteStoreDamage, AFileLockedByAnotherProcessIsLeftAloneAndTheStoreRunsInMemory) {
  ScratchDir dir;
  const fs::path file = dir / "settings.db";
  make_store(file);
  const std::string before = read_bytes(file);

  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  // In WAL mode BEGIN EXCLUSIVE alone still lets others read. The exclusive locking mode keeps
  // them out as well.
  ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
  RecordingLog log;
  {
    SqliteStore store(file, log, 20ms);
    EXPECT_FALSE(store.persistent());
    store.set_int("during", 1);
    EXPECT_EQ(store.get_int("during"), 1);
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);

  // A locked file is in use, not damaged, so it must not be moved away from its holder.
  EXPECT_TRUE(aside_copies(dir.path()).empty());
  EXPECT_EQ(read_bytes(file), before);
  ASSERT_GE(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find(file.string()), std::string::npos) << log.errors[0];

  RecordingLog again;
  SqliteStore reopened(file, again);
  EXPECT_EQ(reopened.find_int("x"), 5);
  // The write made while the file was locked stayed in memory and is not added to the file later.
  EXPECT_EQ(reopened.find_int("during"), std::nullopt);
  EXPECT_EQ(again.size(), 0u);
}

TEST(SqliteStoreDamage, WithoutAPlaceForAFileTheStoreWorksInMemoryAndSaysSoAtStartFlushAndEnd) {
  ScratchDir dir;
  // A path that runs through a regular file fails for root too, where missing permissions would
  // not stop it.
  write_bytes(dir / "blocker", "a file where a folder should be");
  const fs::path file = dir / "blocker" / "settings.db";
  RecordingLog log;
  {
    SqliteStore store(file, log);
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(file.string()), std::string::npos) << log.errors[0];

    store.set_int("AllScore", 50);
    store.seed("seeded", 1);
    EXPECT_EQ(store.get_int("AllScore"), 50);
    EXPECT_EQ(store.get_int("seeded"), 1);
    // With no file behind the store nothing is durable, although the value reads back normally.
    EXPECT_EQ(store.durable_int("AllScore"), std::nullopt);
    store.flush();
    store.set_int("AllScore", 60);
    store.flush();
    EXPECT_EQ(store.get_int("AllScore"), 60);
    // One error from the opening and one from the first flush. The second flush repeats nothing,
    // although another value had changed.
    EXPECT_EQ(log.errors.size(), 2u);
  }
  // The third comes from the destructor, the last chance to say that the values are lost.
  ASSERT_EQ(log.errors.size(), 3u);
  EXPECT_NE(log.errors[2].find("kept in memory only and are lost"), std::string::npos) << log.errors[2];
  EXPECT_EQ(read_bytes(dir / "blocker"), "a file where a folder should be");
}

TEST(SqliteStoreDamage, AReadOnlyFolderGivesAStoreInMemory) {
  ScratchDir dir;
  const fs::path folder = dir / "locked";
  fs::create_directory(folder);
  // The child may run as another user, who must be able to pass through the scratch folder to
  // reach the one inside.
  fs::permissions(dir.path(), fs::perms::all);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const fs::path file = folder / "settings.db";
  const std::string report = run_in_child([&](const ChildChecks& check) {
    if (!become_unprivileged()) return check.expect(false, "cannot drop root rights");
    RecordingLog log;
    SqliteStore store(file, log);
    check.expect(!store.persistent(), "the store claims to write a file");
    check.expect(log.errors.size() == 1, "opening logs one error");
    store.set_string("Level1", "On");
    check.expect(store.get_string("Level1") == "On", "a write is not read back");
    store.flush();
    store.flush();
    // One from the opening and one for both flushes together.
    check.expect(log.errors.size() == 2, "the flushes log exactly one error");
  });
  EXPECT_EQ(report, "");
  EXPECT_FALSE(fs::exists(file));
}

TEST(SqliteStoreDamage, AWriteProtectedStoreKeepsItsValuesInAFreshFile) {
  ScratchDir dir;
  const fs::path file = dir / "settings.db";
  make_store(file);
  fs::permissions(dir.path(), fs::perms::all);
  // Only the file is protected. Renaming it needs write permission on the folder, which was opened
  // up above, so it can still be moved aside.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = read_bytes(file);
  const std::string report = run_in_child([&](const ChildChecks& check) {
    if (!become_unprivileged()) return check.expect(false, "cannot drop root rights");
    RecordingLog log;
    SqliteStore store(file, log);
    check.expect(store.persistent(), "the fresh store does not write its file");
    check.expect(store.get_int("x") == 5, "the protected file's values were not loaded");
    // Having the value in memory is not enough: the rescued values must be in the new file at
    // once, before any flush.
    check.expect(store.durable_int("x") == 5, "the values are not in the fresh file");
    check.expect(log.errors.size() == 1, "opening logs one error");
    // Written when the store ends with the body, and looked for by the parent afterwards.
    store.set_int("after", 1);
  });
  EXPECT_EQ(report, "");
  const std::vector<fs::path> copies = aside_copies(dir.path());
  ASSERT_EQ(copies.size(), 1u);
  // The protected original becomes the copy, byte for byte.
  EXPECT_EQ(read_bytes(copies[0]), before);
  RecordingLog log;
  SqliteStore reopened(file, log);
  EXPECT_EQ(reopened.find_int("x"), 5);
  EXPECT_EQ(reopened.find_string("key1"), std::string(8, 'b'));
  EXPECT_EQ(reopened.find_int("after"), 1);
  EXPECT_EQ(log.size(), 0u);
}

// ---------------------------------------------------------------------------

TEST(SqliteStoreFlushFailure, AFullDiskKeepsTheChangesForTheNextFlush) {
  ScratchDir dir;
  const fs::path file = dir / "settings.db";
  // 1 MiB, sixteen times the limit set below, so this flush cannot succeed.
  const std::string big(1 << 20, 'b');
  // The file size limit and the ignored signal apply to a whole process, so they are kept in a
  // child.
  const std::string report = run_in_child([&](const ChildChecks& check) {
    RecordingLog log;
    SqliteStore store(file, log);
    store.set_int("before", 1);
    store.flush();

    // Writes past 64 KiB fail as they would on a full disk.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. The hard one stays, so the child may raise the soft limit
    // again without special rights.
    rlimit tight = old;
    tight.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &tight);
    store.set_string("big", big);
    // Would fit under the limit by itself. It shares the flush with the big value, so it must not
    // become durable alone.
    store.set_int("small", 7);
    store.flush();
    check.expect(log.errors.size() == 1, "the failed flush does not log one error");
    check.expect(!log.errors.empty() && log.errors[0].find("disk") != std::string::npos,
                 "the error does not carry SQLite's message");
    check.expect(store.find_string("big") == big, "the failed write is gone from memory");
    check.expect(!store.durable_int("small"), "part of a failed flush became durable");

    setrlimit(RLIMIT_FSIZE, &old);
    // Nothing is set again before this flush: the store itself has to remember what the failed one
    // left.
    store.flush();
    check.expect(log.errors.size() == 1, "the retried flush failed");
    check.expect(store.durable_string("big") == big, "the retried flush lost the big value");
    check.expect(store.durable_int("small") == 7, "the retried flush lost the small value");
    // The destructor writes nothing now, so the values found below come from the retried flush.
    store.abandon();
  });
  EXPECT_EQ(report, "");
  RecordingLog log;
  SqliteStore reopened(file, log);
  EXPECT_EQ(reopened.find_int("before"), 1);
  EXPECT_EQ(reopened.find_string("big"), big);
  EXPECT_EQ(reopened.find_int("small"), 7);
  EXPECT_EQ(log.size(), 0u);
}

TEST(SqliteStoreFlushFailure, AFileLockedAtFlushTimeIsWrittenByALaterFlush) {
  ScratchDir dir;
  const fs::path file = dir / "settings.db";
  RecordingLog log;
  SqliteStore store(file, log, 20ms);
  store.set_int("AllScore", 300);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes the write lock after the store has opened, so the opening succeeds and the flush is what
  // fails.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.flush();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("locked"), std::string::npos) << log.errors[0];
  // The value is still in memory but has not reached the file, so the failed flush neither lost it
  // nor counted it as written.
  EXPECT_EQ(store.get_int("AllScore"), 300);
  EXPECT_EQ(store.durable_int("AllScore"), std::nullopt);

  store.flush();
  // Still the one error from the failed attempt: the later flush succeeds quietly.
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(store.durable_int("AllScore"), 300);
}

// ---------------------------------------------------------------------------

TEST(SqliteStorePath, DefaultPathFollowsTheEnvironment) {
  struct Case {
    const char* name;
    // nullopt leaves a variable unset, while an empty string sets it to nothing. The cases expect
    // the same path for both.
    std::optional<std::string> store, data_home, home;
    fs::path expected;
  };
  // The first usable variable decides. "rel/xdg" is not absolute, so the search goes on to HOME
  // and ends at /home/p/.local/share/zolmandrive/settings.db.
  const std::vector<Case> cases = {
      {"explicit store wins", "/srv/s.db", "/xdg", "/home/p", "/srv/s.db"},
      {"empty store is unset", "", "/xdg", "/home/p", "/xdg/zolmandrive/settings.db"},
      {"data home", std::nullopt, "/xdg", "/home/p", "/xdg/zolmandrive/settings.db"},
      {"relative data home is ignored", std::nullopt, "rel/xdg", "/home/p",
       "/home/p/.local/share/zolmandrive/settings.db"},
      {"empty data home is unset", std::nullopt, "", "/home/p", "/home/p/.local/share/zolmandrive/settings.db"},
      {"home", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/zolmandrive/settings.db"},
  };
  const testing::EnvironmentGuard guard({"ZOLMANDRIVE_STORE", "XDG_DATA_HOME", "HOME"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three are set for each case, so nothing carries over from the one before.
    testing::EnvironmentGuard::set("ZOLMANDRIVE_STORE", c.store);
    testing::EnvironmentGuard::set("XDG_DATA_HOME", c.data_home);
    testing::EnvironmentGuard::set("HOME", c.home);
    EXPECT_EQ(SqliteStore::default_path(), c.expected);
  }
}

TEST(SqliteStorePath, MissingFoldersAreCreated) {
  ScratchDir dir;
  // Two levels are missing, so creating just the last folder would not be enough.
  const fs::path file = dir / "a" / "b" / "settings.db";
  RecordingLog log;
  {
    SqliteStore store(file, log);
    EXPECT_TRUE(store.persistent());
    store.set_int("k", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_EQ(log.size(), 0u);
}

}  // namespace
}  // namespace zd

// The settings store against bare SQLite doing the same durable work: one
// transaction of 100 rows with synchronous=FULL, on the same table.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/sqlite_store.hpp"

namespace {

namespace fs = std::filesystem;

// Drops every message, so logging adds no output to the timings. A failed write has to show in the
// values read back instead.
class SilentLog final : public zd::Log {
 public:
  void info(std::string_view) override {}
  void warning(std::string_view) override {}
  void error(std::string_view) override {}
};

// A store file under the temporary folder, removed with its journals.
class BenchFile {
 public:
  // Clears leftovers first: an earlier process with the same id may have left a file whose rows
  // would otherwise be in the store from the start.
  explicit BenchFile(const std::string& name)
      : path_(fs::temp_directory_path() / ("zd_store_bench_" + std::to_string(getpid()) + "_" + name)) {
    remove();
  }
  ~BenchFile() { remove(); }
  // A copy would delete the file on destruction while the other object still used it.
  BenchFile(const BenchFile&) = delete;
  BenchFile& operator=(const BenchFile&) = delete;
  const fs::path& path() const { return path_; }

 private:
  void remove() const {
    std::error_code ignored;
    // The empty suffix is the database itself, the others are the side files SQLite keeps next to
    // it. Which of them exist depends on the journal mode, so a missing one is no error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path_.string() + suffix, ignored);
  }
  fs::path path_;
};

std::vector<std::string> hundred_keys() {
  std::vector<std::string> keys;
  for (int i = 0; i < 100; ++i) keys.push_back("DiscountCode_LastUsed_CODE" + std::to_string(i));
  return keys;
}

void BM_StoreReadPresentKey(benchmark::State& state) {
  const BenchFile file("read");
  SilentLog log;
  // Declared after `file`, so the store is destroyed, and its database closed, before the file is
  // removed.
  zd::SqliteStore store(file.path(), log);
  for (const std::string& key : hundred_keys()) store.set_int(key, 1);
  store.set_int("AllScore", 1500);
  // Flushed before timing, so the reads run with no writes waiting.
  store.flush();
  for (auto _ : state) benchmark::DoNotOptimize(store.get_int("AllScore"));
}
BENCHMARK(BM_StoreReadPresentKey);

void BM_Store100WritesFlush(benchmark::State& state) {
  const BenchFile file("flush");
  SilentLog log;
  zd::SqliteStore store(file.path(), log);
  const std::vector<std::string> keys = hundred_keys();
  int32_t round = 0;
  for (auto _ : state) {
    ++round;
    // Key i gets round + i, so every write changes the value: key 0 goes 1, 2, 3 and so on. The
    // bare SQLite version writes the same numbers.
    for (size_t i = 0; i < keys.size(); ++i) store.set_int(keys[i], round + static_cast<int32_t>(i));
    store.flush();
  }
  // The last key has index 99, so after three rounds it must read back as 102. The check stands
  // outside the timed loop.
  if (store.durable_int(keys.back()) != round + 99) state.SkipWithError("the flushes did not land");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}
BENCHMARK(BM_Store100WritesFlush)->Unit(benchmark::kMicrosecond);

// Uses the store's own table and upsert statements, so the two benchmarks differ in the code
// around SQLite and not in the SQL for the rows.
void BM_BareSqlite100RowsOneTransaction(benchmark::State& state) {
  const BenchFile file("bare");
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  const std::string setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; " +
                            std::string(zd::SqliteStore::table_sql) + ";";
  // The order matters: the upsert can only be prepared once the setup has created its table. On
  // failure the message is read before the connection it belongs to is closed.
  if (sqlite3_open(file.path().c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, zd::SqliteStore::upsert_sql.data(),
                         static_cast<int>(zd::SqliteStore::upsert_sql.size()), &upsert, nullptr) != SQLITE_OK) {
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const std::vector<std::string> keys = hundred_keys();
  int32_t round = 0;
  bool ok = true;
  for (auto _ : state) {
    ++round;
    // Once a step fails, `ok` stays false and the short circuit skips all later executions; the
    // failure is reported after the loop.
    ok = ok && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (size_t i = 0; i < keys.size(); ++i) {
      // SQLITE_STATIC makes SQLite use the key's bytes without copying them, which holds because
      // `keys` is not changed and outlives the statement.
      sqlite3_bind_text(upsert, 1, keys[i].data(), static_cast<int>(keys[i].size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, 0);
      sqlite3_bind_int(upsert, 3, round + static_cast<int32_t>(i));
      sqlite3_bind_null(upsert, 4);
      ok = ok && sqlite3_step(upsert) == SQLITE_DONE;
      // A statement that has been stepped must be reset before new values can be bound to it.
      sqlite3_reset(upsert);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  if (!ok) state.SkipWithError(sqlite3_errmsg(db));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  // The statement goes first, since `sqlite3_close` refuses to close a connection that still has
  // one open.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_BareSqlite100RowsOneTransaction)->Unit(benchmark::kMicrosecond);

}  // namespace

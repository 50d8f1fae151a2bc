#pragma once
// The persistent settings store, kept in one SQLite file.
//
// Every value lives in memory from the moment the store opens: reads and
// writes never touch the disk, and flush() writes every change since the last
// flush in one transaction with synchronous=FULL, so a flush either lands
// completely or not at all. A flush that fails (disk full, file locked by
// another process) logs SQLite's message and keeps the changes pending; the
// next flush tries again.
//
// A file that cannot be used as a store (not SQLite, damaged, a SQLite file of
// another program, a newer schema, unreadable) is renamed to
// "<name>.damaged-<UTC time>" together with its journal files, never
// overwritten and never deleted; one error line names both paths and the
// store starts fresh at the original path. A write-protected store is moved
// aside the same way, and the values it held carry on in the fresh file.
//
// A file locked by another process is not moved: a lock means a live process
// that goes on using the file, and its journals, by name, so a fresh file in
// its place would be damaged by it. That case, and the case where not even a
// fresh file can be made (read-only folder, a parent that is not a folder),
// leave the store working in memory only, and so does a path that is not a
// regular file (a folder, a device node, a pipe, a link), which is never
// moved: the game runs on with what it writes, the first flush logs one
// error, the end says again that nothing was saved, and nothing reaches the
// disk.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "platform/services.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace zd {

// Why a file could not be opened as a store.
struct StoreProblem {
  std::string reason;
  // Another process holds the file locked.
  bool in_use = false;
};

class SqliteStore final : public SettingsStore {
 public:
  // How long opening and flushing wait for another process that holds the
  // file locked.
  static constexpr std::chrono::milliseconds default_lock_wait{2000};

  SqliteStore(std::filesystem::path file, Log& log,
              std::chrono::milliseconds lock_wait = default_lock_wait);
  // An orderly quit: flushes.
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int32_t get_int(std::string_view key, int32_t fallback = 0) override;
  void set_int(std::string_view key, int32_t value) override;
  std::string get_string(std::string_view key, std::string_view fallback = "") override;
  void set_string(std::string_view key, std::string_view value) override;
  void flush() override;
  std::vector<Entry> entries() const override;

  // An abrupt end of the process: unflushed changes are dropped and the file
  // is closed without a flush. Like a dead process, the store is spent
  // afterwards: reads answer the fallback, writes and flushes do nothing.
  void abandon();

  // What a component would read now; empty when the key is absent or holds
  // the other kind.
  std::optional<int32_t> find_int(std::string_view key) const;
  std::optional<std::string> find_string(std::string_view key) const;
  // What is committed in the file now, that is what would survive an abrupt
  // end; read from the database itself.
  std::optional<int32_t> durable_int(std::string_view key) const;
  std::optional<std::string> durable_string(std::string_view key) const;
  // Writes a value and makes that one value durable at once, leaving other
  // pending changes pending: the starting store of a scenario.
  void seed(std::string_view key, int32_t value);
  void seed(std::string_view key, std::string_view value);

  // True while the store writes to its file; false in memory-only mode and
  // after abandon().
  bool persistent() const { return db_ != nullptr; }
  const std::filesystem::path& file() const { return file_; }

  // Why a store file named by the player cannot be used, before anything
  // touches it: an empty name, a path that is there but is no regular file
  // (a device node, a pipe, a link, a folder: never moved aside), or, when
  // `folder_must_exist`, a folder that is not there.
  static std::optional<std::string> path_problem(const std::filesystem::path& file, bool folder_must_exist);

  // $ZOLMANDRIVE_STORE, else $XDG_DATA_HOME/zolmandrive/settings.db, else
  // $HOME/.local/share/zolmandrive/settings.db.
  static std::filesystem::path default_path();

  // The one table of the file. A row holds exactly one value of its kind; the
  // checks keep a row from ever holding a value the store could not read back.
  static constexpr std::string_view table_sql = R"sql(
    CREATE TABLE settings(
      key TEXT PRIMARY KEY NOT NULL,
      kind INTEGER NOT NULL,
      int_value INTEGER,
      text_value TEXT,
      CHECK ((kind = 0 AND typeof(int_value) = 'integer' AND text_value IS NULL
              AND int_value BETWEEN -2147483648 AND 2147483647)
          OR (kind = 1 AND int_value IS NULL AND typeof(text_value) = 'text'))
    ) WITHOUT ROWID)sql";
  static constexpr std::string_view upsert_sql =
      "INSERT INTO settings(key, kind, int_value, text_value) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
      "text_value = excluded.text_value";

 private:
  using Value = std::variant<int32_t, std::string>;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  struct DbClose {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Db = std::unique_ptr<sqlite3, DbClose>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

  void open(std::chrono::milliseconds lock_wait);
  // Opens the file and loads it; on failure returns why, with the store still
  // to be closed.
  std::optional<StoreProblem> try_open(std::chrono::milliseconds lock_wait);
  // Tells an empty file (to be set up) from ours and from anything else.
  std::optional<StoreProblem> check_schema(bool& empty);
  std::optional<StoreProblem> configure(bool empty);
  std::optional<StoreProblem> load_rows();
  void close();

  void write(std::string_view key, Value value);
  const Value* find(std::string_view key) const;
  std::optional<Value> durable(std::string_view key) const;
  // Writes the given keys' memory values in one transaction; returns false and
  // logs when SQLite refuses.
  bool commit(const KeySet& keys, std::string_view what);
  void make_durable(std::string_view key);
  void note_not_persistent();

  std::filesystem::path file_;
  Log& log_;
  ValueMap values_;
  KeySet pending_;
  Db db_;
  Stmt upsert_;
  Stmt select_;
  bool told_not_persistent_ = false;
  bool abandoned_ = false;
};

}  // namespace zd

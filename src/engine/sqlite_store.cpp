#include "engine/sqlite_store.hpp"

#include <algorithm>

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/move_aside.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;

// "ZDST" in the file header tells our store from any other SQLite file.
constexpr int32_t application_id = 0x5A445354;
constexpr int32_t schema_version = 1;
constexpr int kind_int = 0;
constexpr int kind_text = 1;

std::string reason_of(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

StoreProblem problem_of(sqlite3* db) {
  const int code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
  return {reason_of(db), code == SQLITE_BUSY || code == SQLITE_LOCKED};
}

StoreProblem problem(std::string reason) { return {std::move(reason), false}; }

std::optional<StoreProblem> exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return std::nullopt;
  return problem_of(db);
}

// A string_view may carry a null data pointer, which SQLite would bind as NULL
// rather than as the empty text.
int bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(),
                             SQLITE_STATIC, SQLITE_UTF8);
}

std::string column_text(sqlite3_stmt* stmt, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return bytes ? std::string(bytes, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Leaves a statement ready for its next use whichever way the use ends.
class Rewind {
 public:
  explicit Rewind(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~Rewind() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Rewind(const Rewind&) = delete;
  Rewind& operator=(const Rewind&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

std::optional<int64_t> pragma_int(sqlite3* db, const char* sql, StoreProblem& failure) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    failure = problem_of(db);
    return std::nullopt;
  }
  std::optional<int64_t> out;
  if (sqlite3_step(raw) == SQLITE_ROW)
    out = sqlite3_column_int64(raw, 0);
  else
    failure = problem_of(db);
  sqlite3_finalize(raw);
  return out;
}

std::optional<StoreProblem> pragma_texts(sqlite3* db, const char* sql, std::vector<std::string>& out) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return problem_of(db);
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) out.push_back(column_text(raw, 0));
  std::optional<StoreProblem> failure;
  if (rc != SQLITE_DONE) failure = problem_of(db);
  sqlite3_finalize(raw);
  return failure;
}

// SQLite acts on the journal files beside a database as soon as it reads it,
// deleting or replaying any it takes for its own. A file that is plainly not
// SQLite is therefore recognised before SQLite sees it, so that it and its
// companions go aside exactly as they were.
std::optional<StoreProblem> check_header(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_regular_file(status)) return problem("not a regular file");
  if (fs::file_size(file, error) == 0) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;  // SQLite names the reason it cannot be read.
  constexpr std::string_view magic("SQLite format 3\0", 16);
  std::string header(magic.size(), '\0');
  in.read(header.data(), static_cast<std::streamsize>(header.size()));
  if (in.gcount() != static_cast<std::streamsize>(magic.size()) || header != magic)
    return problem("not a SQLite database file");
  return std::nullopt;
}

// What the path is when it is there but not a regular file: "a folder", "a
// device node"... Nothing for a regular file or a missing path.
std::optional<std::string> non_regular_kind(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(file, error);
  if (error || !fs::exists(status) || fs::is_regular_file(status)) return std::nullopt;
  switch (status.type()) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::symlink: return "a symbolic link";
    case fs::file_type::block:
    case fs::file_type::character: return "a device node";
    case fs::file_type::fifo: return "a named pipe";
    case fs::file_type::socket: return "a socket";
    default: return "not a regular file";
  }
}

std::string changes(size_t count) {
  return std::to_string(count) + (count == 1 ? " change" : " changes");
}

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

}  // namespace

void SqliteStore::DbClose::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteStore::StmtFinalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqliteStore::SqliteStore(fs::path file, Log& log, std::chrono::milliseconds lock_wait)
    : file_(std::move(file)), log_(log) {
  open(lock_wait);
}

SqliteStore::~SqliteStore() {
  // A failing log must not take the process down on its way out.
  try {
    flush();
    // Said again at the end, where a player looks last.
    if (!db_ && !abandoned_)
      log_.error("settings store: " + file_.string() +
                 " could not be used; this session's settings were kept in memory only and are lost");
  } catch (...) {
  }
  close();
}

std::optional<std::string> SqliteStore::path_problem(const fs::path& file, bool folder_must_exist) {
  if (file.empty()) return "no store file given (the name is empty)";
  if (const auto kind = non_regular_kind(file))
    return file.string() + " is " + *kind + ", not a store file; it is left untouched";
  if (folder_must_exist) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code error;
    if (!fs::is_directory(folder, error)) return "the folder " + folder.string() + " of " + file.string() + " does not exist";
  }
  return std::nullopt;
}

void SqliteStore::open(std::chrono::milliseconds lock_wait) {
  const std::string memory_only = "; settings are kept in memory only and will not be saved";
  std::error_code error;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
  if (error) {
    log_.error("settings store: cannot create the folder of " + file_.string() + " (" + error.message() +
               ")" + memory_only);
    return;
  }
  const bool existed = fs::exists(fs::symlink_status(file_, error));

  std::optional<StoreProblem> failure = check_header(file_);
  if (!failure) failure = try_open(lock_wait);
  if (!failure) return;
  // What could be read (a write-protected file) goes on into the fresh store
  // rather than vanishing from the player's game.
  ValueMap rescued = std::move(values_);
  close();
  values_.clear();
  if (!existed) {
    log_.error("settings store: cannot create " + file_.string() + " (" + failure->reason + ")" + memory_only);
    return;
  }
  // A lock is held only by a live process, and that process goes on using
  // the file by its name: it would delete or replay journals beside a fresh
  // file of ours. The file is not damaged, so it is left alone.
  if (failure->in_use) {
    log_.error("settings store: " + file_.string() + " is in use by another process (" + failure->reason +
               ")" + memory_only);
    return;
  }

  // Renaming a device node, a pipe, a link or a folder aside would break
  // whatever else relies on it; only a file of our own kind is ours to move.
  if (const auto kind = non_regular_kind(file_)) {
    log_.error("settings store: " + file_.string() + " is not a usable store (" + failure->reason + "): it is " +
               *kind + ", not a regular file, and is left untouched" + memory_only);
    return;
  }

  const MovedAside aside = move_aside(file_, {"-wal", "-shm", "-journal"});
  if (aside.error) {
    values_ = std::move(rescued);
    log_.error("settings store: " + file_.string() + " is not a usable store (" + failure->reason +
               ") and could not be moved to " +
               (aside.path.empty() ? std::string("a new name") : aside.path.string()) + " (" +
               aside.error.message() + ")" + memory_only);
    return;
  }
  log_.error("settings store: " + file_.string() + " is not a usable store (" + failure->reason +
             "); moved it to " + aside.path.string() + " and started a fresh store" +
             (rescued.empty() ? "" : " with the " + std::to_string(rescued.size()) + " values it held"));

  if (const std::optional<StoreProblem> fresh = try_open(lock_wait)) {
    close();
    values_ = std::move(rescued);
    log_.error("settings store: cannot create " + file_.string() + " (" + fresh->reason + ")" + memory_only);
    return;
  }
  for (auto& [key, value] : rescued) write(key, std::move(value));
  flush();
}

std::optional<StoreProblem> SqliteStore::try_open(std::chrono::milliseconds lock_wait) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  db_.reset(raw);
  if (rc != SQLITE_OK) return problem_of(raw);
  sqlite3_busy_timeout(db_.get(), static_cast<int>(lock_wait.count()));
  bool empty = false;
  if (auto failure = check_schema(empty)) return failure;
  if (!empty)
    if (auto failure = load_rows()) return failure;
  // SQLite quietly opens a write-protected file for reading only.
  if (sqlite3_db_readonly(db_.get(), "main") != 0) return problem("the file cannot be written");
  if (auto failure = configure(empty)) return failure;

  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_.get(), upsert_sql.data(), static_cast<int>(upsert_sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    return problem_of(db_.get());
  upsert_.reset(stmt);
  if (sqlite3_prepare_v3(db_.get(), "SELECT kind, int_value, text_value FROM settings WHERE key = ?1", -1,
                         SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
    return problem_of(db_.get());
  select_.reset(stmt);
  return std::nullopt;
}

std::optional<StoreProblem> SqliteStore::check_schema(bool& empty) {
  sqlite3* db = db_.get();
  StoreProblem failure;
  // The first read of the header is where a file that is not SQLite at all,
  // or is locked, shows itself.
  const auto app = pragma_int(db, "PRAGMA application_id", failure);
  if (!app) return failure;
  const auto version = pragma_int(db, "PRAGMA user_version", failure);
  if (!version) return failure;
  const auto objects = pragma_int(db, "SELECT count(*) FROM sqlite_schema", failure);
  if (!objects) return failure;

  empty = *app == 0 && *version == 0 && *objects == 0;
  if (empty) return std::nullopt;
  if (*app != application_id)
    return problem("a SQLite database of another program (application id " + std::to_string(*app) + ")");
  if (*version != schema_version)
    return problem("an unknown version " + std::to_string(*version) + " of the settings store");
  std::vector<std::string> columns;
  if (auto error = pragma_texts(db, "SELECT name FROM pragma_table_info('settings')", columns)) return error;
  if (columns != std::vector<std::string>{"key", "kind", "int_value", "text_value"})
    return problem("the settings table has unexpected columns");
  std::vector<std::string> check;
  if (auto error = pragma_texts(db, "PRAGMA quick_check", check)) return error;
  if (check != std::vector<std::string>{"ok"})
    return problem("damaged pages (" + (check.empty() ? std::string("no report") : check.front()) + ")");
  return std::nullopt;
}

std::optional<StoreProblem> SqliteStore::configure(bool empty) {
  sqlite3* db = db_.get();
  // WAL: a commit appends to the log and syncs it once, instead of syncing a
  // rollback journal and then the database itself, so the game's frequent
  // small flushes cost one fsync each; with synchronous=FULL every commit is
  // on disk before flush returns, and a killed process loses nothing that was
  // committed. The mode is kept in the file, so setting it again is free.
  if (auto error = exec(db, "PRAGMA journal_mode=WAL")) return error;
  if (auto error = exec(db, "PRAGMA synchronous=FULL")) return error;
  if (!empty) return std::nullopt;

  const std::string create = "BEGIN IMMEDIATE; " + std::string(table_sql) +
                             "; PRAGMA application_id=" + std::to_string(application_id) +
                             "; PRAGMA user_version=" + std::to_string(schema_version) + "; COMMIT";
  if (auto error = exec(db, create.c_str())) {
    exec(db, "ROLLBACK");
    return error;
  }
  return std::nullopt;
}

std::optional<StoreProblem> SqliteStore::load_rows() {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_.get(), "SELECT key, kind, int_value, text_value FROM settings", -1, &raw,
                         nullptr) != SQLITE_OK)
    return problem_of(db_.get());
  const Stmt stmt(raw);
  ValueMap loaded;
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    // The table's checks make a bad row impossible unless someone edited the
    // file by hand; such a file is not ours to trust.
    const int kind = sqlite3_column_int(raw, 1);
    const int64_t number = sqlite3_column_int64(raw, 2);
    if (kind == kind_int && sqlite3_column_type(raw, 2) == SQLITE_INTEGER && number >= INT32_MIN &&
        number <= INT32_MAX)
      loaded.insert_or_assign(column_text(raw, 0), static_cast<int32_t>(number));
    else if (kind == kind_text && sqlite3_column_type(raw, 3) == SQLITE_TEXT)
      loaded.insert_or_assign(column_text(raw, 0), column_text(raw, 3));
    else
      return problem("a row holds no valid value");
  }
  if (rc != SQLITE_DONE) return problem_of(db_.get());
  values_ = std::move(loaded);
  return std::nullopt;
}

void SqliteStore::close() {
  select_.reset();
  upsert_.reset();
  db_.reset();
}

int32_t SqliteStore::get_int(std::string_view key, int32_t fallback) {
  return find_int(key).value_or(fallback);
}

std::string SqliteStore::get_string(std::string_view key, std::string_view fallback) {
  const Value* value = find(key);
  const auto* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? *text : std::string(fallback);
}

void SqliteStore::set_int(std::string_view key, int32_t value) { write(key, value); }

void SqliteStore::set_string(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

std::optional<int32_t> SqliteStore::find_int(std::string_view key) const {
  const Value* value = find(key);
  const auto* number = value ? std::get_if<int32_t>(value) : nullptr;
  return number ? std::optional<int32_t>(*number) : std::nullopt;
}

std::optional<std::string> SqliteStore::find_string(std::string_view key) const {
  const Value* value = find(key);
  const auto* text = value ? std::get_if<std::string>(value) : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

const SqliteStore::Value* SqliteStore::find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void SqliteStore::write(std::string_view key, Value value) {
  if (abandoned_) return;
  if (auto it = values_.find(key); it != values_.end())
    it->second = std::move(value);
  else
    values_.emplace(std::string(key), std::move(value));
  if (!pending_.contains(key)) pending_.emplace(key);
}

void SqliteStore::flush() {
  if (abandoned_ || pending_.empty()) return;
  if (!db_) {
    note_not_persistent();
    return;
  }
  if (commit(pending_, "flush")) pending_.clear();
}

void SqliteStore::seed(std::string_view key, int32_t value) {
  write(key, value);
  make_durable(key);
}

void SqliteStore::seed(std::string_view key, std::string_view value) {
  write(key, std::string(value));
  make_durable(key);
}

void SqliteStore::make_durable(std::string_view key) {
  if (abandoned_) return;
  if (!db_) {
    note_not_persistent();
    return;
  }
  if (commit(KeySet{std::string(key)}, "seed"))
    if (const auto it = pending_.find(key); it != pending_.end()) pending_.erase(it);
}

bool SqliteStore::commit(const KeySet& keys, std::string_view what) {
  sqlite3* db = db_.get();
  auto failed = [&] {
    const std::string reason = reason_of(db);
    if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
    log_.error("settings store: " + std::string(what) + " of " + changes(keys.size()) + " to " +
               file_.string() + " failed (" + reason + "); kept in memory for the next flush to retry");
    return false;
  };
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
  sqlite3_stmt* stmt = upsert_.get();
  for (const std::string& key : keys) {
    const Rewind rewind(stmt);
    const Value& value = values_.at(key);
    bind_text(stmt, 1, key);
    if (const auto* number = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int(stmt, 2, kind_int);
      sqlite3_bind_int(stmt, 3, *number);
      sqlite3_bind_null(stmt, 4);
    } else {
      sqlite3_bind_int(stmt, 2, kind_text);
      sqlite3_bind_null(stmt, 3);
      bind_text(stmt, 4, std::get<std::string>(value));
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) return failed();
  }
  if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
  return true;
}

void SqliteStore::abandon() {
  pending_.clear();
  values_.clear();
  close();
  abandoned_ = true;
}

std::optional<SqliteStore::Value> SqliteStore::durable(std::string_view key) const {
  if (!select_) return std::nullopt;
  sqlite3_stmt* stmt = select_.get();
  const Rewind rewind(stmt);
  bind_text(stmt, 1, key);
  const int rc = sqlite3_step(stmt);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    log_.error("settings store: cannot read " + file_.string() + " (" + reason_of(db_.get()) + ")");
    return std::nullopt;
  }
  if (sqlite3_column_int(stmt, 0) == kind_int) return Value(sqlite3_column_int(stmt, 1));
  return Value(column_text(stmt, 2));
}

std::optional<int32_t> SqliteStore::durable_int(std::string_view key) const {
  const auto value = durable(key);
  const auto* number = value ? std::get_if<int32_t>(&*value) : nullptr;
  return number ? std::optional<int32_t>(*number) : std::nullopt;
}

std::optional<std::string> SqliteStore::durable_string(std::string_view key) const {
  auto value = durable(key);
  auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
  return text ? std::optional<std::string>(std::move(*text)) : std::nullopt;
}

void SqliteStore::note_not_persistent() {
  if (told_not_persistent_) return;
  told_not_persistent_ = true;
  log_.error("settings store: " + file_.string() + " cannot be written; " +
             changes(pending_.size()) + " kept in memory only and will be lost");
}

fs::path SqliteStore::default_path() {
  if (auto explicit_path = env("ZOLMANDRIVE_STORE")) return *explicit_path;
  const fs::path tail = fs::path("zolmandrive") / "settings.db";
  // A relative XDG_DATA_HOME is invalid and is to be ignored.
  if (auto data = env("XDG_DATA_HOME"); data && fs::path(*data).is_absolute()) return *data / tail;
  std::optional<std::string> home = env("HOME");
  if (!home)
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) home = user->pw_dir;
  return (home ? fs::path(*home) : fs::path()) / ".local" / "share" / tail;
}

std::vector<SettingsStore::Entry> SqliteStore::entries() const {
  std::vector<Entry> out(values_.begin(), values_.end());
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.first < b.first; });
  return out;
}

}  // namespace zd

// Text a player types (a discount code): normalised as the panel does,
// written to the store as a value and inside a key, flushed, and read back
// from the reopened file unchanged.
#include <cstdio>
#include <cstdlib>

#include "common.hpp"
#include "engine/culture.hpp"
#include "engine/sqlite_store.hpp"
#include "rewards/discount_code.hpp"
#include "targets.hpp"

namespace zd::fuzz {
namespace {

class QuietLog final : public Log {
 public:
  void info(std::string_view) override {}
  void warning(std::string_view) override {}
  void error(std::string_view line) override {
    std::fprintf(stderr, "store error: %.*s\n", static_cast<int>(line.size()), line.data());
    std::abort();
  }
};

[[noreturn]] void lost(const char* what) {
  std::fprintf(stderr, "typed text did not survive the store: %s\n", what);
  std::abort();
}

}  // namespace

int store_text(const uint8_t* data, size_t size) {
  static const IcuCulture culture("en-US");
  const std::string typed(reinterpret_cast<const char*>(data), size);
  const std::string code = discount::normalise(typed, culture);
  const auto file = scratch() / "typed.db";
  // A fresh file now and then keeps the store small and opening it quick.
  std::error_code ignored;
  if (std::filesystem::file_size(file, ignored) > (1u << 20)) std::filesystem::remove(file, ignored);
  QuietLog log;
  {
    SqliteStore store(file, log);
    store.set_string("typed", typed);
    store.set_string("code", code);
    store.set_int("used:" + code, 1);
    store.flush();
  }
  SqliteStore reopened(file, log);
  if (reopened.durable_string("typed") != typed) lost("typed");
  if (reopened.durable_string("code") != code) lost("code");
  if (reopened.durable_int("used:" + code) != 1) lost("key");
  return 0;
}

}  // namespace zd::fuzz

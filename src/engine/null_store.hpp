#pragma once
// A store that keeps nothing: every read answers the caller's default. For
// engines that only load scenes (the data check, benchmarks).
#include "platform/services.hpp"

namespace zd {

class NullStore final : public SettingsStore {
 public:
  int32_t get_int(std::string_view, int32_t fallback) override { return fallback; }
  void set_int(std::string_view, int32_t) override {}
  std::string get_string(std::string_view, std::string_view fallback) override { return std::string(fallback); }
  void set_string(std::string_view, std::string_view) override {}
  void flush() override {}
};

}  // namespace zd

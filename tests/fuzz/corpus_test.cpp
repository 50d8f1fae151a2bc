// Every kept fuzz input, the seed corpus and the crash reproducers, runs
// through its target in both builds: an input that once crashed the game
// stays a test, and the corpus stays a valid starting point.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "targets.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;

class FuzzInputs : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(FuzzInputs, RunCleanly) {
  const fuzz::Target& target = GetParam();
  // Strict: an exception the game's checks let through is a failure here.
  setenv("ZD_FUZZ_STRICT", "1", 1);
  size_t inputs = 0;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(ZD_FUZZ_DIR) / kind / target.name;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
      ++inputs;
    }
  }
  unsetenv("ZD_FUZZ_STRICT");
  EXPECT_GT(inputs, 0u) << "no kept inputs for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zd

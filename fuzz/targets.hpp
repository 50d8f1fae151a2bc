#pragma once
// What each fuzz target does with one input. The same functions run under
// libFuzzer (fuzz/entry.cpp) and, on the kept corpus and crash reproducers,
// in the ordinary test suite, so every input found once stays a test.
//
// A target accepts every error the game reports as an error (a data error,
// a scenario error); only a crash, a sanitizer report, a hang or a broken
// round trip is a finding. With ZD_FUZZ_STRICT=1 in the environment an
// exception of any other kind is a finding too: it would reach the
// command's last-resort "internal error".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zd::fuzz {

int scene(const uint8_t* data, size_t size);      // a scene file: load, then a few frames
int scenario(const uint8_t* data, size_t size);   // a scenario file, played
int build(const uint8_t* data, size_t size);      // a build.json
int datetime(const uint8_t* data, size_t size);   // date-time text: parse, format, parse again
int store_text(const uint8_t* data, size_t size); // typed text: normalise, store, flush, reopen

struct Target {
  const char* name;
  int (*run)(const uint8_t*, size_t);
};
const std::vector<Target>& targets();

}  // namespace zd::fuzz

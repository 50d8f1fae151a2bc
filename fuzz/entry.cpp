// The libFuzzer entry of one target, chosen when it is compiled.
#include "targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return ZD_FUZZ_TARGET(data, size); }

#pragma once
// A digest of a running game's state: two runs that end with equal hashes
// ended in the same state, as far as objects, components and the store show
// it. Equal runs on one build give equal hashes; the digest is not meant to
// be kept across builds.
#include <cstdint>
#include <string>

namespace zd {

class Engine;

// Covers the scene's name, every object in scene order (identity, parent,
// active flags, local transform), every component's described fields as
// they read now, and the store's values.
uint64_t world_hash(Engine& engine);

// Sixteen lower-case hex digits.
std::string hash_hex(uint64_t h);

}  // namespace zd

#include "engine/world_hash.hpp"

#include <bit>
#include <cstdio>
#include <exception>
#include <string_view>

#include "engine/engine.hpp"

namespace zd {
namespace {

// FNV-1a over a stream where every text carries its length, so no two
// different states can run together into the same bytes.
class Digest {
 public:
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  void u64(uint64_t v) { bytes(&v, sizeof v); }
  void text(std::string_view s) {
    u64(s.size());
    bytes(s.data(), s.size());
  }
  // Bit patterns, not printed digits: a value that moved by one ulp counts.
  void f32(float f) { u64(std::bit_cast<uint32_t>(f)); }
  void vec(Vec3 v) {
    f32(v.x);
    f32(v.y);
    f32(v.z);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// Field values name objects by slot and generation and materials by what
// they hold; never by address, which differs from run to run.
class StableTokens final : public Resolver {
 public:
  SceneObject object(const std::string&) override { return {}; }
  MaterialRef material(const std::string&) override { return {}; }
  Template prefab(const std::string&) override { throw DataError("no templates here"); }
  Template copy_of(const std::string&) override { throw DataError("no templates here"); }
  bool has_component(SceneObject, const std::string&) override { return false; }
  Json token(SceneObject o) override {
    if (!o) return nullptr;
    return Json{{"object", o.index()}, {"generation", o.generation()}};
  }
  Json token(const MaterialRef& m) override {
    if (!m) return nullptr;
    return Json{{"material", m->name}, {"color", {m->color.r, m->color.g, m->color.b, m->color.a}}};
  }
};

}  // namespace

uint64_t world_hash(Engine& engine) {
  Digest d;
  StableTokens tokens;
  d.text(engine.scene_name());
  engine.world().for_each_object([&](SceneObject o) {
    d.u64(o.index());
    d.u64(o.generation());
    const SceneObject parent = o.parent();
    d.u64(parent ? parent.index() : UINT64_MAX);
    d.text(o.name());
    d.text(o.tag());
    d.u64(static_cast<uint64_t>(o.layer()));
    d.u64(o.active_self());
    d.u64(o.active_in_hierarchy());
    d.vec(o.local_position());
    const Quat q = o.local_rotation();
    d.f32(q.x);
    d.f32(q.y);
    d.f32(q.z);
    d.f32(q.w);
    d.vec(o.local_scale());
    for (const Component* c : o.components()) {
      const TypeInfo& type = c->type();
      d.text(type.name);
      for (const FieldInfo& f : type.fields) {
        d.text(f.name);
        try {
          d.text(f.get(*c, tokens).dump(-1, ' ', false, Json::error_handler_t::replace));
        } catch (const std::exception& e) {
          // A property that cannot be read now is part of the state too.
          d.text(e.what());
        }
      }
    }
  });
  for (const auto& [key, value] : engine.store().entries()) {
    d.text(key);
    d.u64(value.index());
    if (const auto* i = std::get_if<int32_t>(&value)) d.u64(static_cast<uint64_t>(static_cast<int64_t>(*i)));
    else d.text(std::get<std::string>(value));
  }
  return d.value();
}

std::string hash_hex(uint64_t h) {
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

}  // namespace zd

/*
 * Keeps the named steps, checks and top-level members in three separate lists and builds the one
 * standard set from the families. Registration goes through add_unique and lookup through find_in,
 * which returns null for an unknown name. The standard set is filled once, then shared read-only.
 */
#include "app/runner_vocabulary.hpp"

#include <stdexcept>

namespace zd {

namespace {
// Compares with every entry before appending, so a duplicate throws and leaves the list as it was.
template <class Entry>
void add_unique(std::vector<Entry>& list, Entry e, const char* kind) {
  for (const auto& x : list)
    if (x.name == e.name) throw std::logic_error(std::string("scenario ") + kind + " \"" + e.name + "\" registered twice");
  list.push_back(std::move(e));
}

// The pointer leads into the vector, so a later registration may move the entries and leave it
// dangling. Look names up after registration is finished.
template <class Entry>
const Entry* find_in(const std::vector<Entry>& list, std::string_view name) {
  for (const auto& e : list)
    if (e.name == name) return &e;
  return nullptr;
}

template <class Entry>
std::vector<std::string> names_of(const std::vector<Entry>& list) {
  std::vector<std::string> out;
  for (const auto& e : list) out.push_back(e.name);
  return out;
}
}  // namespace

void Vocabulary::step(std::string name, std::string args, std::string doc, Step run) {
  add_unique(steps_, VocabularyEntry{std::move(name), std::move(args), std::move(doc), std::move(run)}, "step");
}

void Vocabulary::check(std::string name, std::string args, std::string doc, Step run) {
  add_unique(checks_, VocabularyEntry{std::move(name), std::move(args), std::move(doc), std::move(run)}, "check");
}

void Vocabulary::member(std::string name, std::string args, std::string doc, MemberPhase phase, Step apply) {
  add_unique(members_, MemberEntry{std::move(name), std::move(args), std::move(doc), phase, std::move(apply)}, "member");
}

const VocabularyEntry* Vocabulary::find_step(std::string_view name) const { return find_in(steps_, name); }
const VocabularyEntry* Vocabulary::find_check(std::string_view name) const { return find_in(checks_, name); }
const MemberEntry* Vocabulary::find_member(std::string_view name) const { return find_in(members_, name); }
std::vector<std::string> Vocabulary::step_names() const { return names_of(steps_); }
std::vector<std::string> Vocabulary::check_names() const { return names_of(checks_); }
std::vector<std::string> Vocabulary::member_names() const { return names_of(members_); }

// The order here is the order in which entries and names are listed.
void add_standard_vocabulary(Vocabulary& v) {
  add_member_vocabulary(v);
  add_scene_vocabulary(v);
  add_time_vocabulary(v);
  add_object_vocabulary(v);
  add_physics_vocabulary(v);
  add_store_vocabulary(v);
  add_log_vocabulary(v);
  add_media_runner_steps(v);
  add_ads_runner_steps(v);
}

const Vocabulary& standard_vocabulary() {
  // Built on the first call; the language guarantees a single initialisation even with several
  // threads. Being const, it takes no later registrations.
  static const Vocabulary v = [] {
    Vocabulary out;
    add_standard_vocabulary(out);
    return out;
  }();
  return v;
}

}  // namespace zd

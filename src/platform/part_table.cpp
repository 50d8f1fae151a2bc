/*
 * Checks part descriptions against the members their reader allows, and keeps the table of part
 * types found by name. Unknown members throw as the PartReader is built, before any value is
 * decoded.
 */
#include "platform/part_table.hpp"

#include <algorithm>

namespace zd {

namespace {
// Member names come from data files: a long one is cut, on a character
// boundary, so messages stay short and valid UTF-8.
std::string quoted_member(std::string_view s) {
  constexpr size_t kMax = 80;
  if (s.size() <= kMax) return "\"" + std::string(s) + "\"";
  // s[cut] is the first byte dropped. While it is a UTF-8 continuation byte the cut moves back: a
  // two-byte character at bytes 79 and 80 is dropped whole, leaving 79 bytes.
  size_t cut = kMax;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(s.substr(0, cut)) + "…\" (" + std::to_string(s.size()) + " bytes)";
}
}  // namespace

PartReader::PartReader(const Json& j, const char* part, std::initializer_list<std::string_view> allowed)
    : j_(j), part_(part) {
  if (!j_.is_object()) throw DataError(std::string(part_) + ": expected an object, got " + describe_json(j_));
  for (auto it = j_.begin(); it != j_.end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      throw MemberError(std::string(part_) + ": unknown member " + quoted_member(it.key()), it.key());
}

void PartReader::fail(const char* member, const std::string& message) const {
  throw MemberError(std::string(part_) + "." + member + ": " + message, member);
}

const PartType* PartTable::find(std::string_view name) const {
  for (const PartType& t : types_)
    if (t.name == name) return &t;
  return nullptr;
}

void PartTable::insert(PartType t) {
  for (const PartType& known : types_) {
    if (known.name == t.name) throw std::invalid_argument("object part " + quoted_member(t.name) + " is registered twice");
    if (known.id == t.id)
      throw std::invalid_argument("object part " + quoted_member(t.name) + " is the type of part " + quoted_member(known.name));
  }
  // Growth can move the elements, so a pointer from find() may dangle after a later add().
  types_.push_back(std::move(t));
}

}  // namespace zd

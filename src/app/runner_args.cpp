/*
 * Turns the JSON values of a scenario into typed C++ values, or raises an error that carries the
 * member path. Stepping into a member or list item builds a new Arg with a longer path, so a
 * reader such as text() can name its place without knowing how it was reached. A refusal goes
 * through error(), which does not return, so the code after a failed check may rely on the checked
 * type. An Arg owns only its path and points at the rest, so the JSON document and the site must
 * outlive it.
 */
#include "app/runner_args.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "app/scenario_runner.hpp"

namespace zd {

namespace {
constexpr size_t kShownName = 80;

const char* kind_of(const OrderedJson& j) {
  switch (j.type()) {
    case OrderedJson::value_t::null: return "null";
    case OrderedJson::value_t::boolean: return "true or false";
    case OrderedJson::value_t::string: return "a text";
    case OrderedJson::value_t::array: return "a list";
    case OrderedJson::value_t::object: return "an object";
    default: return "a number";
  }
}

// Edits between the names, a swap of two neighbours counting as one (the
// commonest typo), letter case ignored.
size_t edit_distance(std::string_view a, std::string_view b) {
  // tolower is undefined for negative values, which the bytes of non-ASCII text can be where char
  // is signed, hence the casts.
  const auto eq = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  };
  const size_t w = b.size() + 1;
  // Cell i * w + j holds the distance between the first i bytes of a and the first j bytes of b.
  // Row 0 and column 0 are pure insertions or deletions, and the answer ends up in the last cell.
  std::vector<size_t> d((a.size() + 1) * w);
  for (size_t i = 0; i <= a.size(); ++i) d[i * w] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t v = std::min({d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + (eq(a[i - 1], b[j - 1]) ? 0 : 1)});
      // A swap continues from the cell two rows and two columns back: "ab" against "ba" costs 1
      // here, where two replacements would cost 2.
      if (i > 1 && j > 1 && eq(a[i - 1], b[j - 2]) && eq(a[i - 2], b[j - 1])) v = std::min(v, d[(i - 2) * w + j - 2] + 1);
      d[i * w + j] = v;
    }
  return d[a.size() * w + b.size()];
}
}  // namespace

std::string shown_json(const OrderedJson& j) {
  // The replace handler puts a substitute character in place of invalid UTF-8. The default handler
  // would throw, and the message being built would be lost.
  std::string s = j.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  if (s.size() <= kShownName) return s;
  // Cut on a character boundary so the message stays valid UTF-8.
  size_t cut = kShownName;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return s.substr(0, cut) + "… (" + std::to_string(s.size()) + " bytes)";
}

std::optional<std::string> closest_name(std::string_view name, const std::vector<std::string>& known) {
  // Names far longer than any known one cannot be a typo of one; the bound
  // also keeps the distance table small.
  if (name.empty() || name.size() > 200) return std::nullopt;
  // A third of the length may differ, but at least one edit: "clip" allows 1, "position" allows 2.
  // best_d starts one above that, so the strict comparison below admits exactly the allowed
  // distance and a tie keeps the earlier name.
  const size_t allowed = std::max<size_t>(1, name.size() / 3);
  std::optional<std::string> best;
  size_t best_d = allowed + 1;
  for (const auto& k : known) {
    // A name that is itself known needs no suggestion. This test minds letter case while the
    // distance does not, so "Clip" is still answered with "clip" at distance 0.
    if (k == name) return std::nullopt;
    const size_t d = edit_distance(name, k);
    if (d < best_d) {
      best_d = d;
      best = k;
    }
  }
  return best;
}

std::string did_you_mean(std::string_view name, const std::vector<std::string>& known) {
  const auto c = closest_name(name, known);
  return c ? " (did you mean \"" + *c + "\"?)" : "";
}

void Arg::error(const std::string& message) const {
  s_->error(path_ + ": " + message);
  // A site that returns from an error is a programming mistake; the
  // argument still must not be taken as read.
  throw std::logic_error("an argument site returned from an error: " + message);
}

// Reads like: expected a text, got a number 5.
void Arg::expected(const char* what) const {
  error(std::string("expected ") + what + ", got " + kind_of(*v_) + " " + shown_json(*v_));
}

std::string Arg::text() const {
  if (!v_->is_string()) expected("a text");
  return v_->get<std::string>();
}

double Arg::number() const {
  if (!v_->is_number()) expected("a number");
  const double d = v_->get<double>();
  if (!std::isfinite(d)) expected("a finite number");
  return d;
}

double Arg::non_negative() const {
  const double d = number();
  // NaN would slip through the comparison with 0, so this relies on number() having refused it.
  if (d < 0) error("must not be negative, got " + shown_json(*v_));
  return d;
}

int64_t Arg::integer() const {
  // Non-negative whole numbers are stored unsigned, and one above the int64_t maximum would turn
  // negative in the cast: 9223372036854775808 is refused here. A number written as 2.0 is a
  // floating-point value and fails the whole-number test below.
  if (v_->is_number_unsigned()) {
    if (v_->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      error("the whole number " + shown_json(*v_) + " is too large");
    return static_cast<int64_t>(v_->get<uint64_t>());
  }
  if (!v_->is_number_integer()) expected("a whole number");
  return v_->get<int64_t>();
}

int32_t Arg::int32() const {
  const int64_t n = integer();
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
    error(shown_json(*v_) + " lies outside the 32-bit range");
  return static_cast<int32_t>(n);
}

bool Arg::boolean() const {
  if (!v_->is_boolean()) expected("true or false");
  return v_->get<bool>();
}

std::vector<std::string> Arg::texts() const {
  if (!v_->is_array()) expected("a list of texts");
  std::vector<std::string> out;
  each_item([&](const Arg& a) { out.push_back(a.text()); });
  return out;
}

Vec2 Arg::vec2() const {
  if (!v_->is_array() || v_->size() != 2) expected("[x, y]");
  // Each component gets its own Arg, so a bad second one is reported at "[1]" and not at the whole
  // vector.
  return {static_cast<float>(Arg(*s_, (*v_)[0], path_ + "[0]").number()),
          static_cast<float>(Arg(*s_, (*v_)[1], path_ + "[1]").number())};
}

Vec3 Arg::vec3() const {
  if (!v_->is_array() || v_->size() != 3) expected("[x, y, z]");
  float f[3];
  for (size_t i = 0; i < 3; ++i) f[i] = static_cast<float>(Arg(*s_, (*v_)[i], path_ + "[" + std::to_string(i) + "]").number());
  return {f[0], f[1], f[2]};
}

const Arg& Arg::map() const {
  if (!v_->is_object()) expected("an object");
  return *this;
}

const Arg& Arg::list() const {
  if (!v_->is_array()) expected("a list");
  return *this;
}

const Arg& Arg::object(std::initializer_list<std::string_view> allowed) const {
  return object(std::vector<std::string>(allowed.begin(), allowed.end()));
}

// Stops at the first unknown member in the order written. It returns the same Arg so that a
// further read can be chained to the check.
const Arg& Arg::object(const std::vector<std::string>& allowed) const {
  map();
  for (auto it = v_->begin(); it != v_->end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      error("unknown member " + quoted_name(it.key()) + did_you_mean(it.key(), allowed));
  return *this;
}

// Answers false for a value that is no object, so get() then gives nothing instead of an error. A
// handler that insists on an object has to call object() or map() itself. A member whose value is
// null counts as present.
bool Arg::has(std::string_view member) const { return v_->is_object() && v_->contains(member); }

Arg Arg::operator[](std::string_view member) const {
  map();
  auto it = v_->find(member);
  if (it == v_->end()) error("missing member \"" + std::string(member) + "\"");
  return Arg(*s_, *it, path_ + "." + std::string(member));
}

std::optional<Arg> Arg::get(std::string_view member) const {
  if (!has(member)) return std::nullopt;
  return (*this)[member];
}

}  // namespace zd

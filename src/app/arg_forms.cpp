/*
 * Turns the written form of an argument, such as "N or null", into an ArgForm tree, and checks
 * real arguments against such trees. Parsing descends from choices to single forms, and lists and
 * objects lead back to choices for their contents. Checking walks the tree and the value together,
 * raises an error at a misfit, and collects the selectors, scenes, types and checks it meets as
 * findings for the caller. An unreadable form throws std::invalid_argument, while a value that
 * does not fit is a ScenarioError.
 */
#include "app/arg_forms.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "app/scenario_runner.hpp"

namespace zd {

namespace {

// Text of nothing but white space gives an empty string, as both ends meet.
std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// Splits at `sep` where no bracket or quote is open.
std::vector<std::string> split_top(const std::string& s, const std::string& sep) {
  // "N, [x, y]" split at ", " gives "N" and "[x, y]": the second comma is met at depth 1 and
  // skipped.
  std::vector<std::string> out;
  int depth = 0;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '[' || c == '{') ++depth;
    if (c == ']' || c == '}') --depth;
    if (depth == 0 && s.compare(i, sep.size(), sep) == 0) {
      out.push_back(trim(s.substr(start, i - start)));
      start = i + sep.size();
      // The loop's own increment then lands on start, the first character after the separator.
      i = start - 1;
    }
  }
  // The rest is added even when empty, so the result has at least one element, and text without a
  // separator comes back whole.
  out.push_back(trim(s.substr(start)));
  return out;
}

// Underscores pass with any class, and empty text fails.
bool all_of_class(const std::string& s, int (*pred)(int)) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [&](char c) { return pred(static_cast<unsigned char>(c)) || c == '_'; });
}

ArgForm make(ArgForm::Kind kind, const std::string& text, ArgForm::Role role = ArgForm::Role::None) {
  ArgForm f;
  f.kind = kind;
  f.role = role;
  f.text = text;
  return f;
}

// Being noreturn, it can end a function such as parse_word where a value would otherwise have to
// be returned.
[[noreturn]] void unreadable(const std::string& form, const std::string& why) {
  throw std::invalid_argument("cannot read the value form " + form + ": " + why);
}

// Declared ahead because parse_choices and parse_one call each other for nested forms.
ArgForm parse_one(const std::string& s);

ArgForm parse_choices(const std::string& raw) {
  const std::string s = trim(raw);
  // "A or B", "A, B or C", "A"|"B".
  std::vector<std::string> parts;
  for (const auto& alt : split_top(s, " or ")) {
    const auto commas = split_top(alt, ", ");
    const auto bars = split_top(alt, "|");
    // Commas separate choices only when an " or " is present: "A, B or C" splits into "A, B" and
    // "C", and the first part then into A and B.
    if (commas.size() > 1 && split_top(s, " or ").size() > 1) parts.insert(parts.end(), commas.begin(), commas.end());
    else if (bars.size() > 1) parts.insert(parts.end(), bars.begin(), bars.end());
    else parts.push_back(alt);
  }
  // A single part is the form itself, so no OneOf is wrapped around it.
  if (parts.size() == 1) return parse_one(parts[0]);
  std::vector<ArgForm> choices;
  for (const auto& p : parts) choices.push_back(parse_one(p));
  // "true or false" is a boolean written out.
  const bool boolean = std::all_of(choices.begin(), choices.end(), [](const ArgForm& c) { return c.kind == ArgForm::Kind::Boolean; });
  if (boolean) return make(ArgForm::Kind::Boolean, s);
  ArgForm f = make(ArgForm::Kind::OneOf, s);
  f.items = std::move(choices);
  return f;
}

// The fixed words must be compared before the upper-case rule below, which would otherwise take
// "N" or "BOOL" as plain text.
ArgForm parse_word(const std::string& w) {
  using K = ArgForm::Kind;
  using R = ArgForm::Role;
  if (w == "SEL") return make(K::Text, w, R::Selector);
  if (w == "TYPE") return make(K::Text, w, R::ComponentType);
  if (w == "N" || w == "INTEGER" || w == "INDEX") return make(K::Integer, w);
  if (w == "NUMBER" || w == "S" || w == "SECONDS" || w == "SCALE" || w == "DEGREES" || w == "WIDTH" || w == "HEIGHT")
    return make(K::Number, w);
  if (w == "BOOL" || w == "true" || w == "false") return make(K::Boolean, w);
  if (w == "null") return make(K::Null, w);
  if (w == "VALUE" || w == "STEP") return make(K::Any, w);
  // Upper-case words are texts the docs name by what they hold (TEXT, PATH,
  // NAME, URL, P for a placement, ISO 8601 TEXT).
  if (std::all_of(w.begin(), w.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == '_'; }) &&
      std::any_of(w.begin(), w.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); }))
    return make(K::Text, w);
  // A range "0..3".
  if (const auto dots = w.find(".."); dots != std::string::npos) {
    ArgForm f = make(K::Integer, w);
    try {
      // For "0..3" dots is 1, so substr(0, 1) gives the 0 and substr(3) the 3. Both ends are
      // allowed values.
      f.min = std::stoll(w.substr(0, dots));
      f.max = std::stoll(w.substr(dots + 2));
    } catch (const std::exception&) {
      unreadable(w, "not a range of whole numbers");
    }
    return f;
  }
  unreadable(w, "an unknown word");
}

ArgForm parse_quoted(const std::string& s) {
  using K = ArgForm::Kind;
  using R = ArgForm::Role;
  // parse_one has made sure of two quotes, so the length is at least 2 and the subtraction cannot
  // wrap.
  const std::string inner = s.substr(1, s.size() - 2);
  if (inner == "SEL") return make(K::Text, s, R::Selector);
  if (inner == "SCENE") return make(K::Text, s, R::Scene);
  // A lower-case word is the text itself ("enter", "abrupt"); anything else
  // describes texts ("NAME", "level: text", "ISO 8601").
  if (all_of_class(inner, std::islower)) {
    // Only this kind fixes the exact text; check_arg_form compares the value with literal, which
    // has no quotes.
    ArgForm f = make(K::Literal, s);
    f.literal = inner;
    return f;
  }
  return make(K::Text, s);
}

// Several elements make a tuple of that many numbers, a count before " numbers" does the same, and
// a single element makes a list of any length. "[N]" is therefore a list of integers, while "[N,
// N]" is refused because N is an integer form, not a number form.
ArgForm parse_list(const std::string& s) {
  const std::string inner = trim(s.substr(1, s.size() - 2));
  const auto elems = split_top(inner, ", ");
  if (elems.size() > 1) {
    // [x, y, z], [r, g, b, a], [WIDTH, HEIGHT]: so many numbers.
    for (const auto& e : elems)
      if (!all_of_class(e, std::islower) && parse_word(e).kind != ArgForm::Kind::Number)
        unreadable(s, "a fixed list holds numbers only");
    ArgForm f = make(ArgForm::Kind::Tuple, s);
    f.count = elems.size();
    return f;
  }
  // [64 numbers]
  if (const auto sp = inner.find(" numbers"); sp != std::string::npos && sp > 0 && std::isdigit(static_cast<unsigned char>(inner[0]))) {
    ArgForm f = make(ArgForm::Kind::Tuple, s);
    // In "64 numbers" sp is 2, so the count is read from "64".
    f.count = std::stoul(inner.substr(0, sp));
    return f;
  }
  ArgForm f = make(ArgForm::Kind::List, s);
  f.items.push_back(parse_choices(inner));
  return f;
}

ArgForm parse_object(const std::string& s) {
  using K = ArgForm::Kind;
  using R = ArgForm::Role;
  const std::string inner = trim(s.substr(1, s.size() - 2));
  if (inner == "...") return make(K::AnyObject, s);
  const auto entries = split_top(inner, ", ");
  // {"SEL": VALUE}, {"KEY": ...}, {CHECK: VALUE}, {"Type.field": VALUE}: a map.
  {
    // Exactly two parts mean one top-level colon, the only shape that can be a map; colons inside
    // a nested object do not count.
    const auto kv = split_top(inner, ": ");
    if (kv.size() == 2) {
      std::string key = kv[0];
      const bool quoted = key.size() >= 2 && key.front() == '"' && key.back() == '"';
      if (quoted) key = key.substr(1, key.size() - 2);
      // Empty means the key is an ordinary member name and the form is an object; Role::None means
      // a map whose keys need no further look. So {"KEY": VALUE} is a map and {"name": TEXT} an
      // object with one member.
      std::optional<R> role;
      if (key == "SEL") role = R::Selector;
      else if (key == "SCENE") role = R::Scene;
      else if (key == "CHECK") role = R::Check;
      else if (key == "Type.field") role = R::TypeField;
      else if (all_of_class(key, std::isupper)) role = R::None;
      if (role) {
        ArgForm f = make(K::Map, s, *role);
        f.items.push_back(parse_choices(kv[1]));
        return f;
      }
    }
  }
  ArgForm f = make(K::Object, s);
  for (const auto& e : entries) {
    const auto kv = split_top(e, ": ");
    std::string key = kv[0];
    // The form {} ends here as well, since split_top gives one empty entry for it.
    if (key.size() < 2 || key.front() != '"' || key.back() != '"') unreadable(s, "a member name is quoted");
    key = key.substr(1, key.size() - 2);
    // A member named without its form takes any value.
    f.member_names.push_back(key);
    // Each name and its form share an index, which check_arg_form uses to pair them.
    f.member_forms.push_back(kv.size() == 2 ? parse_choices(kv[1]) : make(K::Any, key));
  }
  return f;
}

ArgForm parse_one(const std::string& raw) {
  const std::string s = trim(raw);
  if (s.empty()) unreadable(raw, "it is empty");
  if (s.front() == '{' && s.back() == '}') return parse_object(s);
  if (s.front() == '[' && s.back() == ']') return parse_list(s);
  // The length test keeps a lone quote, which is both first and last character, from passing as
  // quoted text.
  if (s.front() == '"' && s.back() == '"' && s.size() >= 2) return parse_quoted(s);
  return parse_word(s);
}

}  // namespace

ArgForm parse_arg_form(const std::string& form) { return parse_choices(form); }

namespace {

using Found = std::vector<FormFinding>;

// The words must match those of form_kind, as OneOf compares the two.
const char* json_kind(const OrderedJson& j) {
  if (j.is_object()) return "object";
  if (j.is_array()) return "list";
  if (j.is_string()) return "text";
  if (j.is_boolean()) return "boolean";
  if (j.is_null()) return "null";
  return "number";
}

// The kind of JSON value a form takes, or null when any will do.
const char* form_kind(const ArgForm& f) {
  using K = ArgForm::Kind;
  // Any and OneOf fall to the default, because neither is tied to one kind.
  switch (f.kind) {
    case K::AnyObject:
    case K::Object:
    case K::Map: return "object";
    case K::List:
    case K::Tuple: return "list";
    case K::Text:
    case K::Literal: return "text";
    case K::Number:
    case K::Integer: return "number";
    case K::Boolean: return "boolean";
    case K::Null: return "null";
    default: return nullptr;
  }
}

// Selectors written as references inside free values ({"ref": SEL}).
void find_refs(const Arg& value, Found& found) {
  const OrderedJson& j = value.raw();
  if (j.is_object()) {
    // Only an object whose sole member is a text "ref" counts as a reference; other objects and
    // lists are searched member by member.
    if (j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
      found.push_back({ArgForm::Role::Selector, j["ref"].get<std::string>(), value.path() + ".ref", {}, false});
      return;
    }
    value.each_member([&](const std::string&, const Arg& m) { find_refs(m, found); });
  } else if (j.is_array()) {
    value.each_item([&](const Arg& m) { find_refs(m, found); });
  }
}

void note(const ArgForm& f, const std::string& name, const std::string& path, Found& found) {
  if (f.role != ArgForm::Role::None) found.push_back({f.role, name, path, {}, false});
}

}  // namespace

// Findings are appended to found, which may already hold earlier ones, so the code below works
// with indexes from its current size.
void check_arg_form(const ArgForm& f, const Arg& a, Found& found) {
  using K = ArgForm::Kind;
  switch (f.kind) {
    case K::Any: return find_refs(a, found);
    case K::AnyObject:
      // Called for its check that the value fits; the result is not used.
      a.map();
      return find_refs(a, found);
    case K::Text: return note(f, a.text(), a.path(), found);
    case K::Literal:
      if (a.text() != f.literal) a.error("expected " + f.text + ", got " + shown_json(a.raw()));
      return;
    case K::Number:
      a.number();
      return;
    case K::Integer: {
      const int64_t n = a.integer();
      // Both limits are inclusive, and one that is not set does not limit.
      if ((f.min && n < *f.min) || (f.max && n > *f.max)) a.error("must be " + f.text + ", got " + std::to_string(n));
      return;
    }
    case K::Boolean:
      a.boolean();
      return;
    case K::Null:
      if (!a.raw().is_null()) a.error("expected null, got " + shown_json(a.raw()));
      return;
    case K::List:
      a.each_item([&](const Arg& item) { check_arg_form(f.items[0], item, found); });
      return;
    case K::Tuple:
      // The size is compared first, so a list of the wrong length is reported as a whole before
      // its elements are looked at.
      if (!a.raw().is_array() || a.raw().size() != f.count) a.error("expected " + f.text + ", got " + shown_json(a.raw()));
      a.each_item([](const Arg& x) { x.number(); });
      return;
    case K::Object: {
      a.object(f.member_names);
      std::vector<size_t> targets;
      std::vector<std::string> types;
      for (size_t i = 0; i < f.member_names.size(); ++i)
        if (auto m = a.get(f.member_names[i])) {
          const ArgForm& form = f.member_forms[i];
          // Keeps the position the next finding will take. An index stays valid while found grows,
          // which a pointer or reference would not.
          if (form.role == ArgForm::Role::Selector) targets.push_back(found.size());
          check_arg_form(form, *m, found);
          if (form.role == ArgForm::Role::ComponentType) types.push_back(m->raw().get<std::string>());
        }
      // The component named beside a target must be on that target.
      if (!types.empty())
        for (size_t i : targets) found[i].companion_type = types[0];
      return;
    }
    case K::Map:
      a.each_member([&](const std::string& key, const Arg& value) {
        // Position of this key's own finding when the form has a role. For {"car":
        // {"Engine.speed": 3}} the selector "car" lands at this index, the field after it, and the
        // selector's companion type becomes "Engine", the text before the dot. The first such
        // field sets it.
        const size_t at = found.size();
        if (f.role == ArgForm::Role::TypeField && key.find('.') == std::string::npos)
          value.error("written \"Type.field\", not " + quoted_name(key));
        note(f, key, value.path(), found);
        check_arg_form(f.items[0], value, found);
        // {"SEL": {"Type.field": ...}}: the object must carry each type.
        if (f.role == ArgForm::Role::Selector)
          for (size_t i = at + 1; i < found.size(); ++i)
            if (found[i].role == ArgForm::Role::TypeField && found[at].companion_type.empty())
              found[at].companion_type = found[i].name.substr(0, found[i].name.find('.'));
      });
      return;
    case K::OneOf: {
      // The first choice the value fits; else the message of the one choice
      // of the value's kind, or the whole form.
      const ArgForm* same_kind = nullptr;
      size_t kinds = 0;
      for (const auto& choice : f.items) {
        // Each choice collects into its own list, so one that fails halfway leaves nothing behind
        // in found.
        Found trial;
        try {
          check_arg_form(choice, a, trial);
          found.insert(found.end(), trial.begin(), trial.end());
          return;
        } catch (const ScenarioError&) {
        }
        const char* k = form_kind(choice);
        if (k && std::string(k) == json_kind(a.raw())) {
          same_kind = &choice;
          ++kinds;
        }
      }
      // Checks the failed choice again just to let its more exact error out. With "0..3 or null"
      // and the value 7, only the range is of the number kind, so the message says it must be
      // 0..3. With none or several of the value's kind, the error below names the whole form.
      if (same_kind && kinds == 1) check_arg_form(*same_kind, a, found);
      a.error("expected " + f.text + ", got " + shown_json(a.raw()));
    }
  }
}

}  // namespace zd

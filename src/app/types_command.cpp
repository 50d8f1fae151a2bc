/*
 * Prints the reference of component types, as plain text or Markdown, for one named type or for
 * the whole registry. types_command() picks the types and the layout; plain() and markdown() write
 * one type each and share default_of() and signature(). Defaults are not listed by hand but read
 * from a newly created instance.
 */
#include "app/types_command.hpp"

#include <fmt/format.h>

#include <vector>

namespace zd {

namespace {

// Scene data's floats are 32-bit: 1.6, not 1.600000023841858.
std::string value_text(const Json& v) {
  if (v.is_number_float()) return fmt::format("{}", static_cast<float>(v.get<double>()));
  if (v.is_array()) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + value_text(v[i]);
    return s + "]";
  }
  if (v.is_object()) {
    std::string s = "{";
    bool first = true;
    for (const auto& [k, e] : v.items()) {
      // Dumping the key as JSON adds its quotes and escapes.
      s += (first ? "" : ", ") + Json(k).dump() + ": " + value_text(e);
      first = false;
    }
    return s + "}";
  }
  return v.dump();
}

// A fresh instance's value of a stored field, as scene data would write
// it; properties read live state and have none.
std::string default_of(const TypeInfo& type, const FieldInfo& f) {
  // An empty string means that no default is shown. That covers properties, types that cannot be
  // created and instances whose creation or reading throws; a null value is shown as "unset"
  // instead.
  if (f.property || !type.create) return "";
  NoReferences none;
  try {
    const auto c = type.create();
    const Json v = f.get(*c, none);
    return v.is_null() ? "unset" : value_text(v);
  } catch (const std::exception&) {
    return "";
  }
}

std::string signature(const OpInfo& o) {
  // An arity of 0 gives "name()", 1 gives "name(1 argument)" and 2 gives "name(2 arguments)".
  return o.name + "(" + (o.arity ? std::to_string(o.arity) + " argument" + (o.arity > 1 ? "s" : "") : "") + ")";
}

// Table cells keep to one line and never end the table early.
std::string cell(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  std::string out;
  for (char c : s) {
    // An unescaped bar would start a new column, so "a|b" is written as "a\|b".
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

void plain(const TypeInfo& t, std::ostream& out) {
  out << t.name << (t.summary.empty() ? "" : ": " + t.summary) << '\n';
  if (!t.needs.empty()) {
    out << "  needs on its object:";
    for (const auto& n : t.needs) out << ' ' << n;
    out << '\n';
  }
  for (const auto& f : t.fields) {
    // A stored field shows its kind alone; a property adds ", property" when writable and ",
    // read-only property" when not.
    out << "  field " << f.name << " (" << f.kind << (f.property ? f.writable ? ", property" : ", read-only property" : "")
        << ")";
    if (const std::string d = default_of(t, f); !d.empty()) out << " = " << d;
    if (!f.doc.empty()) out << ": " << f.doc;
    out << '\n';
  }
  for (const auto& o : t.ops)
    out << "  op " << signature(o) << (o.is_public ? "" : " [scenario calls only]") << (o.doc.empty() ? "" : ": " + o.doc)
        << '\n';
}

void markdown(const TypeInfo& t, std::ostream& out) {
  out << "### " << t.name << "\n\n";
  if (!t.summary.empty()) out << t.summary << "\n\n";
  if (!t.needs.empty()) {
    // The index picks the separator: a space before the first name, a comma before the others.
    out << "Needs on its own object:";
    for (size_t i = 0; i < t.needs.size(); ++i) out << (i ? ", " : " ") << '`' << t.needs[i] << '`';
    out << ".\n\n";
  }
  if (!t.fields.empty()) {
    out << "| field | kind | default | what it is for |\n|---|---|---|---|\n";
    for (const auto& f : t.fields) {
      std::string kind = f.kind;
      if (f.property) kind += f.writable ? ", property" : ", read-only property";
      const std::string d = default_of(t, f);
      // An empty default leaves the cell blank, since a pair of backticks around nothing would
      // show up as text.
      out << "| `" << f.name << "` | " << cell(kind) << " | " << (d.empty() ? "" : "`" + cell(d) + "`") << " | "
          << cell(f.doc) << " |\n";
    }
    // The blank line ends the table, so the next heading or table is not read as another row.
    out << '\n';
  }
  if (!t.ops.empty()) {
    out << "| operation | reached by | what it does |\n|---|---|---|\n";
    for (const auto& o : t.ops)
      out << "| `" << signature(o) << "` | " << (o.is_public ? "buttons, scenarios, timed calls" : "scenarios, timed calls")
          << " | " << cell(o.doc) << " |\n";
    out << '\n';
  }
}

}  // namespace

// Returns 0 on success and 2 for an unknown name. That error goes to err, so out holds nothing but
// the listing and can be redirected to a file.
int types_command(const TypeRegistry& types, const std::optional<std::string>& name, bool as_markdown,
                  std::ostream& out, std::ostream& err) {
  if (name) {
    const TypeInfo* t = types.find(*name);
    if (!t) {
      err << "error: no component type named \"" << *name << "\"; `zolmandrive types` lists them all\n";
      return 2;
    }
    as_markdown ? markdown(*t, out) : plain(*t, out);
    return 0;
  }
  if (as_markdown)
    out << "## Component types\n\n" << types.all().size()
        << " types, each as scene data names it. Fields are set in a component's `fields`; operations are reached "
           "from button bindings (`op`), scenario `call` steps and timed calls by name.\n\n";
  for (const auto& [n, t] : types.all()) as_markdown ? markdown(t, out) : plain(t, out);
  return 0;
}

}  // namespace zd

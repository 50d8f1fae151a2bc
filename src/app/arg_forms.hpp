#pragma once
// The value forms the vocabulary writes for its steps, checks and members
// ("{\"target\": SEL, \"value\": NUMBER}", "[\"SCENE\" or INDEX]"), read as
// shapes a value can be held against without playing it. The vocabulary's
// own text stays the one description, for the docs, `zolmandrive steps` and
// the scenario check alike, so they cannot drift apart.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runner_args.hpp"

namespace zd {

struct ArgForm {
  enum class Kind { Any, AnyObject, Text, Literal, Number, Integer, Boolean, Null, List, Tuple, Object, Map, OneOf };
  // What a text names, for the checks that look past the form.
  enum class Role { None, Selector, Scene, ComponentType, Check, TypeField };

  Kind kind = Kind::Any;
  Role role = Role::None;          // Text: what it names; Map: what its keys name
  std::string literal;             // Literal: the one text allowed
  std::optional<int64_t> min, max;  // Integer: its range, when the form gives one
  size_t count = 0;                // Tuple: how many numbers
  // Object: its members' names and, at the same places, their forms (a
  // pair would need the form complete here).
  std::vector<std::string> member_names;
  std::vector<ArgForm> member_forms;
  std::vector<ArgForm> items;      // List, Map: one, the item or value; OneOf: the choices
  std::string text;                // the form as written, for messages
};

// Reads a form; throws std::invalid_argument naming what it cannot read.
ArgForm parse_arg_form(const std::string& form);

// Something the value names that only the scenes can confirm.
struct FormFinding {
  ArgForm::Role role = ArgForm::Role::None;
  std::string name;  // the selector, scene, type, or "Type.field"
  std::string path;  // where in the step
  std::string companion_type;  // a component the selected object must carry
  bool may_be_absent = false;  // a check that the object is gone
};

// Holds the value against the form through the argument reader, so a
// wrong value fails with the message playing it would give. What it names
// is added to `found`; {"ref": SEL} inside free values counts as a selector.
void check_arg_form(const ArgForm& form, const Arg& value, std::vector<FormFinding>& found);

}  // namespace zd

// Objects and their components: clicks, calls, fields and the user
// interface parts, and the checks that read them.
#include <cmath>
#include <optional>

#include "app/runner_common.hpp"
#include "engine/builtin_parts.hpp"

namespace zd {

namespace {

// The engine's click decides what a click reaches, for every front end; a
// missing button is the scenario's fault, anything else is noted.
void click_step(ScenarioSession& s, const Arg& a) {
  // An empty handle ends the step with no message from this function. Unlike the call, set, type
  // and slider steps, this one makes no end_step() call of its own.
  SceneObject o = s.target(a, "click");
  if (!o) return;
  if (!o.part<Button>()) return s.fail("click", "a button on " + a.text(), "none");
  if (const ClickResult r = s.engine().click(o); !r.delivered) s.note_ignored_click(r.ignored);
}

// Looks the component up by the type's name. When it is absent the failure is recorded here and
// null comes back, so a caller must stop without reporting again. `step` and `sel` serve the
// message only.
Component* component_on(ScenarioSession& s, SceneObject o, const TypeInfo& type, const std::string& step,
                        const std::string& sel) {
  Component* c = component_named(o, type.name);
  if (!c) s.fail(step, "a " + type.name + " on " + sel, "none");
  return c;
}

// Feeds the "did you mean" hints of the set step and the field check.
std::vector<std::string> names_of_fields(const TypeInfo& t) {
  std::vector<std::string> out;
  for (const auto& f : t.fields) out.push_back(f.name);
  return out;
}

std::vector<std::string> names_of_ops(const TypeInfo& t) {
  std::vector<std::string> out;
  for (const auto& op : t.ops) out.push_back(op.name);
  return out;
}

// Checks the written form first: members, component type, operation name, and that args is a list.
// Only then is the object looked up, so a misspelt operation is an error in the scenario even when
// the object is missing too.
void call_step(ScenarioSession& s, const Arg& a) {
  a.object({"target", "component", "op", "args"});
  const TypeInfo& type = s.component_type(a["component"]);
  const Arg op_arg = a["op"];
  const std::string opname = op_arg.text();
  const OpInfo* op = type.op(opname);
  // `op` is dereferenced further down with no second test, so this relies on error() not
  // returning.
  if (!op) op_arg.error(type.name + " has no operation " + quoted_name(opname) + did_you_mean(opname, names_of_ops(type)));
  std::optional<Arg> args = a.get("args");
  // Called for its check alone; the result is dropped, and the arguments are passed on as JSON
  // below.
  if (args) args->list();
  SceneObject o = s.target(a["target"], "call");
  if (!o) return;
  Component* c = component_on(s, o, type, "call", a["target"].text());
  if (!c) return;
  std::function<void(Component&)> call;
  // Only the binding sits inside the try. A DataError here comes from turning the arguments into a
  // call and is blamed on args, or on the whole step if args was left out. One thrown by the
  // operation itself, run after the block, is not caught here.
  try {
    // Leaving args out means the same as writing an empty list.
    call = op->bind(args ? args->json() : Json::array(), s.resolver());
  } catch (const DataError& e) {
    (args ? *args : a).error(e.what());
  }
  call(*c);
  s.engine().end_step();
}

// Follows the same order as call_step: the field's name and its writability are settled before the
// object is looked up, so those errors do not depend on the state of the scene.
void set_step(ScenarioSession& s, const Arg& a) {
  a.object({"target", "component", "field", "value"});
  const TypeInfo& type = s.component_type(a["component"]);
  const Arg field_arg = a["field"];
  const std::string fname = field_arg.text();
  const FieldInfo* f = type.field(fname);
  if (!f) field_arg.error(type.name + " has no field " + quoted_name(fname) + did_you_mean(fname, names_of_fields(type)));
  // Both conditions matter: the flag may forbid writing, and a field without a setter would leave
  // an empty function to be called below.
  if (!f->writable || !f->set) field_arg.error(type.name + "." + fname + " cannot be written");
  const Arg value = a["value"];
  SceneObject o = s.target(a["target"], "set");
  if (!o) return;
  Component* c = component_on(s, o, type, "set", a["target"].text());
  if (!c) return;
  // Conversion and write are one call here, so a DataError from either is blamed on the value, and
  // end_step() is then not reached.
  try {
    f->set(*c, value.json(), s.resolver());
  } catch (const DataError& e) {
    value.error(e.what());
  }
  s.engine().end_step();
}

// An input field wins over a text label when the object has both. The "text" check looks in the
// same order, so it reads back the part this step wrote.
void type_step(ScenarioSession& s, const Arg& a) {
  a.object({"target", "text"});
  const std::string t = a["text"].text();
  SceneObject o = s.target(a["target"], "type");
  if (!o) return;
  if (InputField* in = o.part<InputField>()) in->text = t;
  else if (TextLabel* l = o.part<TextLabel>()) l->text = t;
  else s.fail("type", "an input field or text label on " + a["target"].text(), "none");
  // Reached after the failure branch as well, unlike in call_step and set_step, which return
  // early.
  s.engine().end_step();
}

void slider_step(ScenarioSession& s, const Arg& a) {
  a.object({"target", "value"});
  const double value = a["value"].number();
  SceneObject o = s.target(a["target"], "slider");
  if (!o) return;
  // Goes through set_value() rather than assigning a field. The number is narrowed to float first,
  // so a value such as 0.1 arrives as the nearest float.
  if (Slider* sl = o.part<Slider>()) sl->set_value(static_cast<float>(value));
  else s.fail("slider", "a slider on " + a["target"].text(), "none");
  s.engine().end_step();
}

// What the part registered under `name` says of its state, if the object
// has that part.
std::optional<Json> part_state(const SceneObject& o, std::string_view name) {
  const PartType* type = builtin_parts().find(name);
  // An unknown name, a part type without a state function and an object without the part all end
  // as null, hence as "no state". The untyped pointer is found by the type's own id and given to
  // that same type's state function, which keeps the two matched.
  const void* part = type && type->state ? o.part(type->id) : nullptr;
  if (!part) return std::nullopt;
  return type->state(part);
}

// Checks of a part given as any subset of its members.
template <class Read>
void part_members(ScenarioSession& s, const std::string& check, const Arg& want, const Json& found, Read&& read) {
  // Walks the wanted members, not the found ones, so whatever the scenario leaves out is not
  // compared. `read` checks and converts the wanted value into the form the state uses.
  want.each_member([&](const std::string& m, const Arg& value) {
    // Must come before found[m] below, which expects the member to exist. The state itself defines
    // which names are known, and they supply the hint.
    if (!found.contains(m)) {
      std::vector<std::string> known;
      for (auto it = found.begin(); it != found.end(); ++it) known.push_back(it.key());
      value.error("not a member this check reads" + did_you_mean(m, known));
    }
    compare(s, check + "." + m, read(m, value), found[m]);
  });
}

// Type and field names are verified before the component is looked up, so a misspelling is an
// error in the scenario, while a missing component is only a failed check.
void field_check(ScenarioSession& s, const std::string& c, SceneObject o, const Arg& v) {
  v.each_member([&](const std::string& key, const Arg& value) {
    // Splits at the first dot: "Button.interactable" gives type "Button" and field "interactable",
    // and "A.b.c" would give field "b.c".
    const auto dot = key.find('.');
    if (dot == std::string::npos) value.error("a field check is written \"Type.field\", not " + quoted_name(key));
    const std::string type_name = key.substr(0, dot), name = key.substr(dot + 1);
    const TypeInfo* info = s.types().find(type_name);
    if (!info) {
      std::vector<std::string> known;
      for (const auto& [n, t] : s.types().all()) known.push_back(n);
      value.error("unknown component type " + quoted_name(type_name) + did_you_mean(type_name, known));
    }
    const FieldInfo* f = info->field(name);
    if (!f) value.error(type_name + " has no field or property " + quoted_name(name) + did_you_mean(name, names_of_fields(*info)));
    Component* comp = component_named(o, type_name);
    const std::string check = c + " " + key;
    // Returns from the lambda for this one key, not from field_check.
    if (!comp) return s.fail(check, value.json(), "no " + type_name + " on the object");
    Json wanted = value.json();
    try {
      // Brings the wanted value into the form get() reports, so that two spellings of one value
      // compare equal. Null is left as written. If normalize() throws, the assignment does not
      // happen and `wanted` keeps the scenario's own value.
      if (!wanted.is_null()) wanted = f->normalize(wanted, s.resolver());
    } catch (const DataError&) {
      // A value scene data cannot give (a live listener, say) is compared
      // as the field reports it.
    }
    compare(s, check, wanted, f->get(*comp, s.resolver()));
  });
}

}  // namespace

// Only registers; the functions run later, when a scenario uses the name. Steps and checks are
// separate lists, which is why "slider" can appear in both.
void add_object_vocabulary(Vocabulary& v) {
  v.step("click", "\"SEL\"", "a player's click: runs the button's handlers if the object is active and the button "
                             "interactable; otherwise nothing happens (noted, and shown with later failures)",
         click_step);
  v.step("call", "{\"target\": SEL, \"component\": TYPE, \"op\": NAME, \"args\": [VALUE]}",
         "calls an operation the component describes, internal ones too", call_step);
  v.step("set", "{\"target\": SEL, \"component\": TYPE, \"field\": NAME, \"value\": VALUE}",
         "sets a field or a writable property of a component", set_step);
  v.step("type", "{\"target\": SEL, \"text\": TEXT}", "sets the text of an input field or a text label", type_step);
  v.step("slider", "{\"target\": SEL, \"value\": NUMBER}", "sets a slider's value", slider_step);

  v.check("active", "{\"SEL\": BOOL}", "the object's own active flag", [](ScenarioSession& s, const Arg& a) {
    each_object(s, a, "active", [&](const std::string& c, SceneObject o, const Arg& w) {
      compare(s, c, w.boolean(), o.active_self());
    });
  });
  v.check("exists", "{\"SEL\": BOOL}", "whether the object is still in the scene", [](ScenarioSession& s, const Arg& a) {
    a.each_member([&](const std::string& sel, const Arg& w) {
      // Asks select() directly instead of going through each_object, because a missing object is a
      // legitimate answer here: {"SEL": false} passes when the handle is not valid.
      compare(s, "exists " + sel, w.boolean(), s.select(sel).valid());
    });
  });
  v.check("text", "{\"SEL\": TEXT}", "the text of a text label or input field", [](ScenarioSession& s, const Arg& a) {
    each_object(s, a, "text", [&](const std::string& c, SceneObject o, const Arg& w) {
      const std::string want = w.text();
      if (InputField* in = o.part<InputField>()) compare(s, c, want, in->text);
      else if (TextLabel* l = o.part<TextLabel>()) compare(s, c, want, l->text);
      else s.fail(c, want, "no text label or input field");
    });
  });
  v.check("interactable", "{\"SEL\": BOOL}", "a button's interactable flag", [](ScenarioSession& s, const Arg& a) {
    each_object(s, a, "interactable", [&](const std::string& c, SceneObject o, const Arg& w) {
      const bool want = w.boolean();
      if (Button* b = o.part<Button>()) compare(s, c, want, b->interactable);
      else s.fail(c, want, "no button");
    });
  });
  v.check("color", "{\"SEL\": [r, g, b, a]}", "a button's image, a sprite, or the first material of a renderer",
          [](ScenarioSession& s, const Arg& a) {
            each_object(s, a, "color", [&](const std::string& c, SceneObject o, const Arg& w) {
              const Json want = numbers(w, 4, "a colour [r, g, b, a]");
              // The first part found decides: a button hides a sprite, and a sprite hides a
              // renderer. A renderer counts only if its drawn list is not empty and the first
              // entry is not null; otherwise the check fails as if there were no colour.
              if (Button* b = o.part<Button>()) compare(s, c, want, color_json(b->color));
              else if (Sprite* sp = o.part<Sprite>()) compare(s, c, want, color_json(sp->color));
              else if (Renderer* r = o.part<Renderer>(); r && !r->drawn().empty() && r->drawn()[0])
                compare(s, c, want, color_json(r->drawn()[0]->color));
              else s.fail(c, want, "no button, sprite or renderer material");
            });
          });
  v.check("slider", "{\"SEL\": {\"value\", \"min\", \"max\", \"fill\"}}", "a slider (any subset)",
          [](ScenarioSession& s, const Arg& a) {
            each_object(s, a, "slider", [&](const std::string& c, SceneObject o, const Arg& w) {
              // Limits the names to these four before the slider is looked for, so a wrong member
              // is refused even on an object without one.
              w.object({"value", "min", "max", "fill"});
              const auto found = part_state(o, "slider");
              if (!found) return s.fail(c, w.json(), "no slider");
              part_members(s, c, w, *found, [](const std::string& m, const Arg& x) {
                // The fill is a colour of four numbers; value, min and max are single numbers.
                return m == "fill" ? numbers(x, 4, "a colour [r, g, b, a]") : Json(x.number());
              });
            });
          });
  v.check("rect", "{\"SEL\": {\"size\": [w, h], \"pivot\": [x, y]}}", "a user-interface rectangle (any subset)",
          [](ScenarioSession& s, const Arg& a) {
            each_object(s, a, "rect", [&](const std::string& c, SceneObject o, const Arg& w) {
              w.object({"size", "pivot"});
              const auto found = part_state(o, "rect");
              if (!found) return s.fail(c, w.json(), "no rectangle");
              // The member name is ignored because size and pivot are both pairs.
              part_members(s, c, w, *found, [](const std::string&, const Arg& x) { return numbers(x, 2, "[x, y]"); });
            });
          });
  v.check("field", "{\"SEL\": {\"Type.field\": VALUE}}", "a component's field or property, as scene data writes it",
          [](ScenarioSession& s, const Arg& a) {
            each_object(s, a, "field", [&](const std::string& c, SceneObject o, const Arg& w) {
              // The keys are free "Type.field" names, so there is no fixed list to pass to
              // object(); field_check examines each key instead.
              w.map();
              field_check(s, c, o, w);
            });
          });
  v.check("count", "{\"SEL\": N}", "how many objects the selector's kind matches", [](ScenarioSession& s, const Arg& a) {
    a.each_member([&](const std::string& sel, const Arg& w) {
      // The selector is handed over whole, with no single object resolved first.
      compare(s, "count " + sel, w.integer(), s.count(sel));
    });
  });
}

}  // namespace zd

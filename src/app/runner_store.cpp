// The store, and ending the game process.
#include "app/runner_common.hpp"
#include "engine/sqlite_store.hpp"

namespace zd {

namespace {

// The JSON type of the value picks the setter: a text goes to set_string, an integer to set_int
// after int32(), and anything else, such as 1.5 or null, is an error. end_step() runs once after
// all the keys, not after each.
void store_step(ScenarioSession& s, const Arg& a) {
  a.each_member([&](const std::string& key, const Arg& value) {
    if (value.raw().is_string()) s.engine().store().set_string(key, value.text());
    else if (value.raw().is_number_integer()) s.engine().store().set_int(key, value.int32());
    else value.error("expected an integer or a text, got " + shown_json(value.raw()));
  });
  s.engine().end_step();
}

// "store" reads what a component would read now, "durable" what survives an
// abrupt end.
void store_check(ScenarioSession& s, const Arg& a, bool durable) {
  const char* which = durable ? "durable" : "store";
  a.each_member([&](const std::string& key, const Arg& want) {
    SqliteStore& st = s.store();
    // Both readings are taken whatever the scenario wants, so that a failure can show what is
    // really there, the integer first if there is one.
    const auto i = durable ? st.durable_int(key) : st.find_int(key);
    const auto t = durable ? st.durable_string(key) : st.find_string(key);
    const Json found = i ? Json(*i) : t ? Json(*t) : Json(nullptr);
    bool ok = false;
    // The type of the wanted value selects the reading that counts: 5 is compared with the integer
    // only and "5" with the text only. Null passes only when neither reading has a value.
    if (want.raw().is_null()) ok = !i && !t;
    else if (want.raw().is_number_integer()) ok = i && *i == want.integer();
    else if (want.raw().is_string()) ok = t && *t == want.text();
    else want.error("expected an integer, a text or null, got " + shown_json(want.raw()));
    if (!ok) s.fail(std::string(which) + " " + key, want.json(), found);
  });
}

}  // namespace

void add_store_vocabulary(Vocabulary& v) {
  v.step("store", "{\"KEY\": INTEGER or TEXT}", "writes to the store as a component would (not flushed)", store_step);
  v.step("restart", "\"abrupt\" or \"orderly\"",
         "ends the game process and starts it again; after abrupt only flushed writes remain",
         [](ScenarioSession& s, const Arg& a) {
           const std::string how = a.text();
           if (how != "abrupt" && how != "orderly") a.error("must be \"abrupt\" or \"orderly\", got " + shown_json(a.raw()));
           // Only the two words get this far, so false can only mean "abrupt".
           s.restart(how == "orderly");
         });
  v.check("store", "{\"KEY\": INTEGER, TEXT or null}", "the value a component would read now",
          [](ScenarioSession& s, const Arg& a) { store_check(s, a, false); });
  v.check("durable", "{\"KEY\": INTEGER, TEXT or null}", "the value that survives an abrupt end now",
          [](ScenarioSession& s, const Arg& a) { store_check(s, a, true); });
}

}  // namespace zd

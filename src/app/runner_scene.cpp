// Scenes as a whole: loading them, what the game asked to load or play, and
// the checks of an `expect` that look at the scene rather than an object.
#include "app/runner_common.hpp"

namespace zd {

namespace {

void load_step(ScenarioSession& s, const Arg& a) {
  const std::string scene = a.text();
  if (auto err = s.engine().load_scene_now(scene)) {
    std::vector<std::string> known = s.engine().game().build;
    s.error("cannot load scene " + quoted_name(scene) + ": " + err->message + did_you_mean(scene, known));
  }
}

void loads_check(ScenarioSession& s, const Arg& a) {
  a.each_item([](const Arg& x) {
    if (!x.raw().is_string() && !x.raw().is_number_integer()) x.error("expected a scene name or a build index");
  });
  compare(s, "loads", a.json(), s.take_loads());
}

void played_check(ScenarioSession& s, const Arg& a) {
  const auto want = a.texts();
  const auto played = s.take_played();
  // Sources are matched by what the selector names (id, name or tag) as
  // they were when played, so a sound played just before a scene change
  // still counts.
  bool ok = want.size() == played.size();
  for (size_t i = 0; ok && i < want.size(); ++i) {
    const std::string& sel = want[i];
    const auto& p = played[i];
    if (sel.rfind("name:", 0) == 0) ok = p.name == sel.substr(5);
    else if (sel.rfind("tag:", 0) == 0) ok = p.tag == sel.substr(4);
    else ok = p.id == sel;
  }
  if (!ok) {
    Json found = Json::array();
    for (const auto& p : played) found.push_back(p.id.empty() ? "name:" + p.name : p.id);
    s.fail("played", a.json(), found);
  }
}

}  // namespace

void add_scene_vocabulary(Vocabulary& v) {
  v.step("load", "\"SCENE\"", "loads the scene, as the game does when it starts", load_step);
  v.step("screenshot", "\"NAME\"", "in the desktop player, saves the window as NAME.png in the shots folder; "
                                   "headless it does nothing",
         [](ScenarioSession& s, const Arg& a) {
           const std::string name = a.text();
           if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
               name == "." || name == "..")
             a.error("must be a plain file name without folders, got " + shown_json(a.raw()));
           s.screenshot(name);
         });
  v.step("expect", "{CHECK: VALUE}", "checks, in the order written; a failed check is reported and the scenario goes on",
         [](ScenarioSession& s, const Arg& a) { s.expect(a); });

  // Read by the session before the other checks of the same `expect`.
  v.check("tolerance", "NUMBER", "numbers of this expect compare within it (default 0.0001)",
          [](ScenarioSession&, const Arg&) {});
  v.check("scene", "\"NAME\"", "the current scene",
          [](ScenarioSession& s, const Arg& a) { compare(s, "scene", a.text(), s.engine().scene_name()); });
  v.check("quality", "0..3", "the platform's quality level",
          [](ScenarioSession& s, const Arg& a) { compare(s, "quality", a.integer(), s.engine().quality_level()); });
  v.check("sky", "\"NAME\" or null", "the scene's sky material", [](ScenarioSession& s, const Arg& a) {
    if (!a.raw().is_null()) a.text();
    const auto& sky = s.engine().sky();
    compare(s, "sky", a.json(), sky ? Json(sky->name) : Json(nullptr));
  });
  v.check("quit", "true or false", "whether the application was asked to quit",
          [](ScenarioSession& s, const Arg& a) { compare(s, "quit", a.boolean(), s.engine().quit_requested()); });
  v.check("loads", "[\"SCENE\" or INDEX]", "scene loads the game asked for since the previous loads check", loads_check);
  v.check("played", "[\"SEL\"]", "audio sources asked to play since the previous played check", played_check);
}

}  // namespace zd

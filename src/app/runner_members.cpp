// The top-level members of a scenario file.
#include "app/runner_common.hpp"
#include "engine/sqlite_store.hpp"
#include "platform/datetime.hpp"

namespace zd {

namespace {

// A path from the scenario that the filesystem cannot take (a name longer
// than the system allows, say) is this scenario's error, not a crash.
bool file_exists(const Arg& a, const std::filesystem::path& p) {
  // The error code keeps the call from throwing. A missing file may set it too, and that case is
  // let through as a plain false so that the caller can give its own message. A folder also
  // answers false.
  std::error_code ec;
  const bool there = std::filesystem::is_regular_file(p, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) a.error("cannot use " + quoted_name(p.string()) + ": " + ec.message());
  return there;
}

void scenes_member(ScenarioSession& s, const Arg& a) {
  GameData& game = s.game();
  a.each_member([&](const std::string& name, const Arg& file) {
    // Relative paths start at the scenario's folder, not the working directory; an absolute path
    // replaces that folder entirely.
    const auto path = s.file().parent_path() / file.text();
    if (!file_exists(file, path)) file.error("no scene file " + quoted_name(path.string()));
    game.scene_files[name] = path;
    // A scene already in the build keeps its index and only its file changes; a new one goes to
    // the end. A build of A, B with scenes B and C given becomes A, B, C.
    if (game.index_of(name) < 0) game.build.push_back(name);
  });
}

void build_member(ScenarioSession& s, const Arg& a) {
  GameData& game = s.game();
  // Emptied first because the list replaces the build instead of extending it. The order written
  // becomes the scene order, and a name given twice is entered twice.
  game.build.clear();
  a.each_item([&](const Arg& scene) {
    const std::string n = scene.text();
    // Every entry must already have a file, so a scene that comes from the `scenes` member is
    // accepted only after that member was applied. The list of known names is built only when the
    // error is raised.
    if (!game.scene_files.count(n)) scene.error("scene " + quoted_name(n) + " has no file" + did_you_mean(n, [&] {
      std::vector<std::string> known;
      for (const auto& [k, f] : game.scene_files) known.push_back(k);
      return known;
    }()));
    game.build.push_back(n);
  });
}

void seed_store(ScenarioSession& s, const Arg& a) {
  a.each_member([&](const std::string& key, const Arg& value) {
    // The JSON type picks the stored type: "5" is seeded as a text and 5 as an integer. Whole
    // numbers beyond 32 bits are an error, and so are 5.0, true and null.
    if (value.raw().is_string()) s.store().seed(key, value.text());
    else if (value.raw().is_number_integer()) s.store().seed(key, value.int32());
    else value.error("expected an integer or a text, got " + shown_json(value.raw()));
  });
}

}  // namespace

void add_member_vocabulary(Vocabulary& v) {
  v.member("name", "TEXT", "the scenario's name in the report (default: the file's name)");
  v.member("game", "PATH", "the game folder, relative to the scenario (default: the project's game)", MemberPhase::Data,
           [](ScenarioSession& s, const Arg& a) { s.use_game(s.file().parent_path() / a.text()); });
  v.member("scenes", "{\"SCENE\": PATH}", "adds scene files or replaces scenes of the game under these names",
           MemberPhase::Data, scenes_member);
  v.member("build", "[\"SCENE\"]", "replaces the build's scene list", MemberPhase::Data, build_member);
  // map() refuses anything but an object before the merge, so a list or a text cannot take the
  // place of the configuration.
  v.member("deployment", "{...}", "replaces members of the game's deployment configuration for this run",
           MemberPhase::Data, [](ScenarioSession& s, const Arg& a) { merge_json(s.game().deployment, a.map().json()); });
  v.member("frame", "SECONDS", "unscaled length of a frame (default 0.02)", MemberPhase::Platform,
           [](ScenarioSession& s, const Arg& a) { s.config().frame = a.number(); });
  v.member("fixed", "SECONDS", "game time per physics step (default 0.02)", MemberPhase::Platform,
           [](ScenarioSession& s, const Arg& a) { s.config().fixed = a.number(); });
  v.member("quality", "0..3", "the platform's quality level at the start", MemberPhase::Platform,
           [](ScenarioSession& s, const Arg& a) {
             const int64_t q = a.integer();
             // Tested on the 64-bit value, before the cast to int could change a huge number into
             // one within the range.
             if (q < 0 || q > 3) a.error("must be 0 to 3, got " + std::to_string(q));
             s.config().quality = static_cast<int>(q);
           });
  v.member("seed", "N", "fixes every random source the scenario does not script and, without a clock, the "
                         "wall clock's start (2026-01-01T12:00:00.0000000+00:00)",
           MemberPhase::Platform, [](ScenarioSession& s, const Arg& a) {
             const int64_t n = a.integer();
             // Has to come before the cast to unsigned, where -1 would become
             // 18446744073709551615. integer() already sets the upper limit, the largest int64_t.
             if (n < 0) a.error("must be a whole number from 0 up, got " + std::to_string(n));
             s.set_seed(static_cast<uint64_t>(n));
           });
  v.member("clock", "ISO 8601 TEXT", "the local wall-clock time at the start; its offset fixes the zone",
           MemberPhase::Platform, [](ScenarioSession& s, const Arg& a) {
             const auto parsed = parse_iso8601(a.text());
             if (!parsed) a.error("not an ISO 8601 date and time: " + shown_json(a.raw()));
             // A time written without an offset is taken at offset 0 and not in the machine's own
             // zone, so the scenario starts at the same time wherever it runs.
             s.set_clock_start(LocalDateTime{parsed->ticks, parsed->offset_minutes.value_or(0)});
           });
  v.member("culture", "NAME", "number formatting and upper-casing (default \"en-US\")", MemberPhase::Platform,
           [](ScenarioSession& s, const Arg& a) { s.set_culture(a.text()); });
  v.member("store", "{\"KEY\": INTEGER or TEXT}", "the stored state at the start, already durable",
           MemberPhase::Engine, seed_store);
  v.member("steps", "[STEP]", "what the scenario does, in order");
}

}  // namespace zd

/*
 * Plays scenario files one after another, turns each result into text lines or a JSON entry, and
 * prints the vocabulary. The paths are checked first, then files are collected and filtered, and a
 * listing ends there. Otherwise each file is played and counted, and the exit code follows from
 * the counts. Results go to `out`, while usage errors, replay hints and the interruption notice go
 * to `err`. An interruption arrives as an exception from the running scenario and still lets the
 * summary of the finished ones print.
 */
#include "app/runner_command.hpp"

#include <algorithm>
#include <csignal>

#include "engine/world_hash.hpp"

namespace zd {

namespace {

// A signal handler gets no context argument, so the flag lives at file scope. Nothing here clears
// it again: once set, it stays set for the process.
std::atomic<bool> g_interrupted{false};

// Only stores the flag, because printing or allocating is not permitted inside a signal handler.
extern "C" void note_interrupt(int) { g_interrupted.store(true); }

struct Line {
  size_t step;
  std::string text;
};

// Failures, with the clicks ignored before the last of them, in step order.
std::vector<Line> failure_lines(const ScenarioResult& r) {
  std::vector<Line> lines;
  size_t last = 0;
  // Clicks after the last failure cannot explain it and are dropped. With failures at steps 4 and
  // 9 and ignored clicks at 3 and 12, the lines are for steps 3, 4 and 9.
  for (const auto& f : r.failures) last = std::max(last, f.step);
  for (const auto& c : r.ignored_clicks)
    if (c.step <= last) lines.push_back({c.step, "click ignored: " + c.reason});
  for (const auto& f : r.failures) lines.push_back({f.step, f.check + ": wanted " + f.wanted + ", found " + f.found});
  // The sort must be stable: clicks were added first, so a click ignored in the same step as a
  // failure stays above it.
  std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.step < b.step; });
  return lines;
}

Json result_json(const ScenarioResult& r) {
  Json entry = {{"name", r.name}, {"file", r.file.string()}, {"seed", r.seed}};
  // An entry with an error has no "passed" member and no lists, so a reader of the report has to
  // look for "error" first.
  if (r.error) {
    entry["error"] = *r.error;
    return entry;
  }
  entry["passed"] = r.passed();
  Json fs = Json::array();
  for (const auto& f : r.failures) fs.push_back({{"step", f.step}, {"check", f.check}, {"wanted", f.wanted}, {"found", f.found}});
  entry["failures"] = fs;
  Json ig = Json::array();
  for (const auto& c : r.ignored_clicks) ig.push_back({{"step", c.step}, {"reason", c.reason}});
  entry["ignored_clicks"] = ig;
  if (r.hash) entry["hash"] = hash_hex(*r.hash);
  return entry;
}

// A plain substring search that minds letter case; an empty filter accepts every file.
bool matches(const std::filesystem::path& f, const std::string& filter) {
  return filter.empty() || scenario_name(f).find(filter) != std::string::npos ||
         f.filename().string().find(filter) != std::string::npos;
}

}  // namespace

// Replaces the process-wide handlers of both signals. The flag has static storage, so the pointer
// stays valid until the process ends.
const std::atomic<bool>* interrupt_flag() {
  std::signal(SIGINT, note_interrupt);
  std::signal(SIGTERM, note_interrupt);
  return &g_interrupted;
}

int run_scenarios_command(const std::vector<std::filesystem::path>& paths, bool json, const RunnerOptions& options,
                          const TypeRegistry& types, std::ostream& out, std::ostream& err) {
  ScenarioCommand command;
  command.json = json;
  return run_scenarios_command(paths, command, options, types, out, err);
}

int run_scenarios_command(const std::vector<std::filesystem::path>& paths, const ScenarioCommand& command,
                          const RunnerOptions& options, const TypeRegistry& types, std::ostream& out,
                          std::ostream& err) {
  for (const auto& p : paths) {
    // With an error code the test does not throw, so a path that cannot be examined is reported as
    // missing. All paths are tested before anything plays.
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) {
      err << "error: " << p.string() << ": no such file or folder\n";
      return 2;
    }
  }
  std::vector<std::filesystem::path> files;
  try {
    for (const auto& f : collect_scenarios(paths))
      if (matches(f, command.filter)) files.push_back(f);
  } catch (const std::filesystem::filesystem_error& e) {
    err << "error: " << e.what() << '\n';
    return 2;
  }
  if (files.empty()) {
    err << (command.filter.empty() ? "error: no scenario files found\n"
                                   : "error: no scenario matches --filter \"" + command.filter + "\"\n");
    return 2;
  }
  // Comes after the filter, so the list is exactly what would play. The json setting has no effect
  // on it.
  if (command.list) {
    for (const auto& f : files) out << scenario_name(f) << "  (" << f.string() << ")\n";
    return 0;
  }

  RunnerOptions run_options = options;
  if (command.trace) {
    // The caller's own hook is copied into the new one and called after the trace line, so tracing
    // adds to it instead of replacing it.
    auto previous = options.hooks.on_step;
    run_options.hooks.on_step = [&out, previous](ScenarioSession& s, size_t step, const OrderedJson& j) {
      Engine& e = s.engine();
      out << "TRACE " << s.name() << ": step " << step << " (frame " << e.services().time().frame_count() << ", "
          << e.game_time() << " s): " << shown_json(j) << '\n';
      if (previous) previous(s, step, j);
    };
  }

  size_t passed = 0, failed = 0, errors = 0;
  Json report = Json::array();
  bool interrupted = false;
  for (const auto& f : files) {
    ScenarioResult r;
    try {
      r = run_scenario(f, types, run_options);
    } catch (const ScenarioInterrupted&) {
      // Leaves before the counters, so the unfinished scenario appears neither in the counts nor
      // in the report.
      interrupted = true;
      break;
    }
    // The error is tested first, so each finished scenario lands in exactly one count.
    if (r.error) ++errors;
    else if (r.passed()) ++passed;
    else ++failed;
    if (command.json) {
      report.push_back(result_json(r));
      continue;
    }
    if (r.error) {
      out << "ERROR " << r.name << ": " << *r.error << '\n';
      continue;
    }
    out << (r.passed() ? "PASS " : "FAIL ") << r.name << '\n';
    for (const auto& l : failure_lines(r)) out << "    step " << l.step << ": " << l.text << '\n';
    if (r.hash) out << "HASH " << r.name << ": " << hash_hex(*r.hash) << '\n';
    if (!r.passed()) err << r.name << ": seed " << r.seed << " (replay with --seed " << r.seed << ")\n";
  }
  if (command.json) {
    Json doc = {{"passed", passed}, {"failed", failed}, {"errors", errors}, {"scenarios", report}};
    if (interrupted) doc["interrupted"] = true;
    out << doc.dump(2) << '\n';
  } else {
    out << passed << " passed, " << failed << " failed";
    if (errors) out << ", " << errors << " errors";
    out << '\n';
  }
  // 130 is the shell's convention for an end by SIGINT, 128 plus signal number 2. It outranks the
  // codes for errors and failures, and SIGTERM gives the same.
  if (interrupted) {
    err << "interrupted\n";
    return 130;
  }
  // An error outweighs a failure: 3 passed, 1 failed and 1 error answer 2.
  return errors ? 2 : failed ? 1 : 0;
}

int list_vocabulary_command(const Vocabulary& v, std::ostream& out) {
  // Generic because it only needs name, args and doc from an entry, whatever the type of the list.
  auto section = [&](const char* title, const auto& entries) {
    out << title << ":\n";
    for (const auto& e : entries) out << "  " << e.name << "  " << e.args << "\n      " << e.doc << '\n';
  };
  section("Top-level members", v.members());
  section("Steps (each step is {\"NAME\": ARGS})", v.steps());
  section("Checks (members of an expect)", v.checks());
  return 0;
}

}  // namespace zd

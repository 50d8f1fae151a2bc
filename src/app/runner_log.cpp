// The log lines a run writes. All log checks of one `expect` look at the
// same window: the lines since the previous `log` or `log_match` check.
#include <re2/re2.h>

#include <memory>

#include "app/runner_common.hpp"

namespace zd {

namespace {

// RE2 runs in time linear in the line and never recurses on the input, so
// neither a deeply nested pattern nor a very long line can exhaust the stack.
std::function<bool(const std::string&)> matcher(const Arg& entry, bool regex) {
  const std::string pattern = entry.text();
  if (!regex) return [pattern](const std::string& line) { return line == pattern; };
  RE2::Options opts;
  opts.set_log_errors(false);
  auto re = std::make_shared<RE2>(pattern, opts);
  if (!re->ok()) entry.error("not a regular expression this runner can match: " + re->error());
  return [re](const std::string& line) { return RE2::FullMatch(line, *re); };
}

// These lines, in this order, with any others between them.
void in_order(ScenarioSession& s, const Arg& a, bool regex) {
  const char* name = regex ? "log_match" : "log";
  a.texts();
  const auto window = s.log_window();
  size_t at = 0;
  bool failed = false;
  a.each_item([&](const Arg& entry) {
    const auto m = matcher(entry, regex);
    if (failed) return;
    while (at < window.size() && !m(window[at])) ++at;
    if (at == window.size()) {
      s.fail(name, entry.text(), Json(window));
      failed = true;
      return;
    }
    ++at;
  });
  s.close_log_window();
}

void absent(ScenarioSession& s, const Arg& a, bool regex) {
  const char* name = regex ? "log_absent_match" : "log_absent";
  a.texts();
  const auto window = s.log_window();
  a.each_item([&](const Arg& entry) {
    const auto m = matcher(entry, regex);
    for (const auto& line : window)
      if (m(line)) {
        s.fail(name, "no line " + entry.text(), line);
        break;
      }
  });
}

}  // namespace

void add_log_vocabulary(Vocabulary& v) {
  v.check("log", "[\"level: text\"]", "these lines were written, in this order, since the previous log check",
          [](ScenarioSession& s, const Arg& a) { in_order(s, a, false); });
  v.check("log_absent", "[\"level: text\"]", "no such line since the previous log check",
          [](ScenarioSession& s, const Arg& a) { absent(s, a, false); });
  v.check("log_match", "[\"PATTERN\"]", "like log, each entry a regular expression matching a whole line",
          [](ScenarioSession& s, const Arg& a) { in_order(s, a, true); });
  v.check("log_absent_match", "[\"PATTERN\"]", "like log_absent, with regular expressions",
          [](ScenarioSession& s, const Arg& a) { absent(s, a, true); });
}

}  // namespace zd

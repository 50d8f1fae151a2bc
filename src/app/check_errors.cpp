/*
 * Prints a scene's errors, skipping messages printed before, with line numbers found by walking
 * the JSON file again.
 */
#include "app/check_errors.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include "app/check_lines.hpp"

namespace zd {

namespace {

class FileLines {
 public:
  int line(const FoundError& e) {
    if (e.file.empty()) return 0;
    auto it = files_.find(e.file);
    if (it == files_.end()) {
      std::ifstream in(e.file, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      it = files_.emplace(e.file, json_value_lines(text.str())).first;
    }
    return line_of(it->second, e.pointer);
  }

 private:
  std::map<std::filesystem::path, std::map<std::string, int>> files_;
};

// "FILE: rest" becomes "FILE:LINE: rest".
std::string with_line(const FoundError& e, int line) {
  const std::string file = e.file.string();
  // The line goes in only after a leading file name: "a.json: bad" at 7 becomes "a.json:7: bad".
  if (line <= 0 || file.empty() || e.message.compare(0, file.size(), file) != 0) return e.message;
  return file + ":" + std::to_string(line) + e.message.substr(file.size());
}

}  // namespace

std::optional<size_t> report_scene_errors(Engine& engine, const std::string& scene, std::ostream& out,
                                          std::set<std::string>& reported) {
  std::vector<FoundError> errors;
  try {
    errors = engine.check_scene(scene);
  } catch (const LoadError& e) {
    errors.push_back({e.what(), {}, {}});
  }
  if (errors.empty()) return std::nullopt;
  FileLines lines;
  size_t printed = 0;
  for (const FoundError& e : errors) {
    if (!reported.insert(e.message).second) continue;
    out << "error: " << with_line(e, lines.line(e)) << '\n';
    ++printed;
  }
  // Zero means errors that were all printed before, unlike nullopt, which means the scene has
  // none.
  return printed;
}

}  // namespace zd

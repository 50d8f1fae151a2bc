/*
 * Gathers JSON files from the given paths, then reads, parses and formats each and compares the
 * result with the text on disk. A file that differs is either named or replaced, depending on
 * `check`. A failure is reported for its own file and the loop goes on, so one bad file does not
 * hide the others; the exit code is settled at the end.
 */
#include "app/fmt_command.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/json_format.hpp"

namespace zd {

namespace fs = std::filesystem;

namespace {

// Deeper than any scene needs; beyond it the formatter's recursion could run
// out of stack, so such a file is refused rather than formatted.
constexpr int kMaxDepth = 256;

std::vector<fs::path> json_files(const std::vector<fs::path>& paths, std::ostream& err, bool& missing) {
  std::vector<fs::path> files;
  for (const auto& p : paths) {
    std::error_code ec;
    if (fs::is_directory(p, ec)) {
      std::vector<fs::path> found;
      for (const auto& e : fs::recursive_directory_iterator(p, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") found.push_back(e.path());
      // Directory iteration has no fixed order, so sorting keeps the output the same between runs.
      // The order of the arguments themselves is kept.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (fs::is_regular_file(p, ec)) {
      files.push_back(p);
    } else {
      err << "error: " << p.string() << ": no such file or folder\n";
      missing = true;
    }
  }
  return files;
}

// Binary mode keeps line endings as they are, so the later comparison is byte for byte.
std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// ordered_json keeps members in the order they were written; the plain json type would sort them
// by key.
nlohmann::ordered_json parse(const std::string& text) {
  return nlohmann::ordered_json::parse(text, [](int depth, nlohmann::ordered_json::parse_event_t, auto&) {
    if (depth > kMaxDepth)
      throw std::runtime_error("values nested more than " + std::to_string(kMaxDepth) + " deep");
    return true;
  });
}

// A crash in the middle of a write must not leave half a scene behind.
void write_replacing(const fs::path& file, const std::string& text) {
  // The temporary file sits beside the target, so the rename stays within one file system.
  fs::path tmp = file;
  tmp += ".fmt-tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first makes a failed write throw before the rename, leaving the original untouched.
    if (!out.flush()) throw std::runtime_error("cannot be written");
  }
  fs::rename(tmp, file);
}

}  // namespace

int fmt_command(const std::vector<fs::path>& paths, bool check, std::ostream& out, std::ostream& err) {
  bool missing = false;
  const auto files = json_files(paths, err, missing);
  // Missing paths count as one error together, which is enough for exit code 2.
  size_t changed = 0, errors = missing ? 1 : 0;
  for (const auto& file : files) {
    try {
      const std::string text = read_text(file);
      const auto doc = parse(text);
      const std::string formatted = format_json(doc, json_file_kind(doc));
      // A file already in the canonical layout is not written at all, so its modification time
      // stays.
      if (formatted == text) continue;
      ++changed;
      if (check) {
        out << "would reformat " << file.string() << '\n';
      } else {
        write_replacing(file, formatted);
        out << "reformatted " << file.string() << '\n';
      }
    } catch (const std::exception& e) {
      err << "error: " << file.string() << ": " << e.what() << '\n';
      ++errors;
    }
  }
  // Errors outrank changes: with three files to reformat and one unreadable, `check` answers 2,
  // not 1.
  if (errors) return 2;
  if (check && changed) {
    out << changed << " of " << files.size() << " files need `zolmandrive fmt`\n";
    return 1;
  }
  if (!check) out << files.size() << " files, " << changed << " reformatted\n";
  return 0;
}

}  // namespace zd

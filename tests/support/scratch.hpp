#pragma once
// A temporary folder of the test's own, removed with everything in it, and
// a way to run the game's binary on what the test wrote there.
#include <filesystem>
#include <string>
#include <vector>

namespace zd::testing {

class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
  // Writes the text to a file under the folder, making its folders.
  std::filesystem::path write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path dir_;
};

struct Ran {
  int exit_code = -1;  // the exit status, or 128 + the signal that ended it
  std::string output;  // standard output and error together
};

// Runs the game's binary with these arguments (each quoted for the shell).
Ran run_binary(const std::vector<std::string>& args);

}  // namespace zd::testing

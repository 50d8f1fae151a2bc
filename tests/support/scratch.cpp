/*
 * Gives a test a randomly named folder under the system's temporary directory, and runs the game's
 * binary through the shell, gathering its output until the pipe closes.
 */
#include "support/scratch.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <vector>

namespace zd::testing {

Scratch::Scratch() {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("zd-scratch-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
}

Scratch::~Scratch() {
  // With an error code the removal reports failure without throwing; an exception leaving a
  // destructor would end the test process.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::filesystem::path Scratch::write(const std::string& name, const std::string& text) const {
  const auto file = dir_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

namespace {
std::string shell_quoted(const std::string& s) {
  std::string out = "'";
  // Nothing can be escaped inside single quotes, so each quote closes the string, adds an escaped
  // one and reopens it: it's becomes 'it'\''s'.
  for (const char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
}  // namespace

Ran run_binary(const std::vector<std::string>& args) {
  std::string command = shell_quoted(ZD_BINARY);
  for (const auto& a : args) command += " " + shell_quoted(a);
  command += " 2>&1";
  Ran ran;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return ran;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) ran.output.append(buffer, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) ran.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) ran.exit_code = 128 + WTERMSIG(status);
  return ran;
}

}  // namespace zd::testing

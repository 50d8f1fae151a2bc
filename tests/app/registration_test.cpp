// A component class that nobody registered loads in no scene: the player
// would meet "unknown component type" in a level. This finds every component
// class in the component folders the build lists and asks the registry for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/components.hpp"
#include "platform/registry.hpp"

namespace zd {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(ZD_TEST_DIR).parent_path();

std::string read(const fs::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The folders of game components, as the build itself names them.
std::vector<std::string> component_dirs() {
  const std::string cmake = read(kRoot / "CMakeLists.txt");
  std::smatch m;
  if (!std::regex_search(cmake, m, std::regex(R"(set\(ZD_COMPONENT_DIRS([^)]*)\))"))) return {};
  std::istringstream words(m[1].str());
  std::vector<std::string> dirs;
  for (std::string w; words >> w;) dirs.push_back(w);
  return dirs;
}

// Every class in those folders with the base it names, from the headers.
std::map<std::string, std::string> classes_with_bases(const std::vector<std::string>& dirs) {
  const std::regex decl(R"(\bclass\s+(\w+)\s*(?:final\s*)?:\s*public\s+(?:zd::)?(\w+))");
  std::map<std::string, std::string> out;
  for (const auto& d : dirs)
    for (const auto& e : fs::directory_iterator(kRoot / "src" / d)) {
      if (e.path().extension() != ".hpp") continue;
      const std::string text = read(e.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), decl); it != std::sregex_iterator(); ++it)
        out[(*it)[1].str()] = (*it)[2].str();
    }
  return out;
}

bool is_component(const std::map<std::string, std::string>& bases, std::string name) {
  for (int hops = 0; hops < 16; ++hops) {
    const auto it = bases.find(name);
    if (it == bases.end()) return false;
    if (it->second == "Component") return true;
    name = it->second;
  }
  return false;
}

TEST(ComponentRegistration, EveryConcreteComponentClassIsRegistered) {
  const auto dirs = component_dirs();
  ASSERT_GE(dirs.size(), 9u) << "CMakeLists.txt should list the component folders";
  const auto bases = classes_with_bases(dirs);
  // A class that others derive from is a shared base (the character's
  // motion and orbit routines), not a type scenes name.
  std::set<std::string> shared_bases;
  for (const auto& [name, base] : bases) shared_bases.insert(base);

  TypeRegistry types;
  register_all_components(types);
  size_t checked = 0;
  for (const auto& [name, base] : bases) {
    if (!is_component(bases, name) || shared_bases.count(name)) continue;
    ++checked;
    EXPECT_NE(types.find(name), nullptr) << name << " (a component class) is not registered under its own name";
  }
  EXPECT_GE(checked, 60u) << "the header scan found too few component classes to be trusted";
}

}  // namespace
}  // namespace zd

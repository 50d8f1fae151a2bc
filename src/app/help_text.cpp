/*
 * Keeps the closing help text of the subcommands in one table and looks it up by subcommand name.
 * Each entry gives exit codes, an example call and the guide to read. The text is written by hand
 * and nothing ties it to the commands, so a change to an exit code has to be repeated here: fmt's
 * entry, for instance, restates the 0, 1 and 2 that fmt_command returns.
 */
#include "app/help_text.hpp"

#include <map>

namespace zd {

std::string help_footer(const std::string& subcommand) {
  // Built on the first call and kept for later ones. Adjacent literals join into one string, so
  // every line but an entry's last carries its own line break; a missing one would run two lines
  // together.
  static const std::map<std::string, std::string> footers = {
      {"scenario",
       "Exit codes: 0 every scenario passed; 1 a check failed; 2 a file could not be played\n"
       "(bad JSON, unknown step or check, a load that fails) or no scenario file was found.\n"
       "Example: zolmandrive scenario tests/scenarios --filter garage --trace\n"
       "Guide: docs/scenarios.md (every member, step and check: docs/reference.md)"},
      {"steps",
       "Exit codes: 0 always.\n"
       "Example: zolmandrive steps\n"
       "Guide: docs/scenarios.md"},
      {"check",
       "Exit codes: 0 no error (warnings are printed); 1 with --strict, a warning; 2 an error\n"
       "(or, with --scenarios, a problem in a scenario file or none found).\n"
       "Example: zolmandrive check --game game --strict\n"
       "         zolmandrive check --scenarios tests/scenarios game/scenarios\n"
       "Guide: docs/scenes.md (scene data), docs/scenarios.md (scenario files)"},
      {"run",
       "Exit codes: 0 the frames ran and the store was saved; 1 the store could only be kept\n"
       "in memory; 2 the game data or the scene cannot be loaded, or --store cannot be a store.\n"
       "Example: zolmandrive run --scene level1 --skip-intro --frames 600\n"
       "Guide: docs/scenes.md (trying a scene)"},
      {"fmt",
       "Exit codes: 0 nothing changed or would change; 1 with --check, a file would change;\n"
       "2 a file could not be read.\n"
       "Example: zolmandrive fmt --check game tests\n"
       "Guide: docs/scenes.md (the canonical layout)"},
      {"types",
       "Exit codes: 0; 2 no component type has that name (the closest are named).\n"
       "Example: zolmandrive types checpoint\n"
       "Guide: docs/reference.md (made from this), docs/components.md"},
      {"autoplay",
       "Exit codes: 0 every level played was finished; 1 a level failed or the run was\n"
       "interrupted; 2 the game cannot be loaded or --only names no level.\n"
       "Example: zolmandrive autoplay --seed 1 --only level2\n"
       "Guide: docs/autoplay.md"},
      {"map",
       "Exit codes: 0 the picture was written; 1 with --autoplay, the autopilot did not finish\n"
       "the level (the picture shows how far it got); 2 the game or scene cannot be loaded, the\n"
       "picture cannot be written, or --autoplay was given a scene that is no driving level.\n"
       "Example: zolmandrive map level1 --png level1.png --autoplay\n"
       "Guide: docs/scenes.md (a map of a level), docs/courses.md"},
      {"play",
       "Exit codes: 0 after an orderly quit; with --script the scenario runner's codes\n"
       "(1 a check failed, 2 the scenario cannot be played); 2 the game data or the window\n"
       "cannot be had.\n"
       "Example: zolmandrive play --scene level1 --skip-intro --watch\n"
       "Guide: docs/scenes.md (trying a scene), docs/driving.md (controls)"},
  };
  // The key must match the subcommand's name exactly. find is needed because the const map has no
  // operator[].
  auto it = footers.find(subcommand);
  // The last line break is added here, so entries must not end in one. A name without an entry
  // gives an empty string with no line break, so a caller that prints it adds no blank line.
  return it == footers.end() ? std::string() : it->second + "\n";
}

}  // namespace zd

#pragma once
// Where values sit in a JSON text, for messages that give a line.
#include <map>
#include <string>
#include <string_view>

namespace zd {

// The line (from 1) on which each value of the text starts, by JSON pointer
// ("" is the whole document, "/objects/0/collider" a member). The text must
// be JSON that parsed already: this only walks it.
std::map<std::string, int> json_value_lines(std::string_view text);

// The line of the value at `pointer`, or of the nearest value around it
// that the text has; 0 when the text has none of them.
int line_of(const std::map<std::string, int>& lines, std::string pointer);

}  // namespace zd

/*
 * Walks JSON text once, by recursive descent, and notes the line where a value begins under its
 * JSON pointer. The walker keeps one position and one line counter, which its helpers move forward
 * together. A lookup then climbs from a pointer towards the root until it meets a noted value.
 */
#include "app/check_lines.hpp"

#include <cstdint>

namespace zd {

namespace {

class LineWalker {
 public:
  explicit LineWalker(std::string_view text) : s_(text) {}

  void value(const std::string& pointer) {
    space();
    if (i_ >= s_.size()) return;
    // Noted after the white space is skipped, so the line is that of the value's first character,
    // not of its key.
    lines_.emplace(pointer, line_);
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      for (;;) {
        space();
        if (i_ >= s_.size() || s_[i_] == '}') break;
        if (s_[i_] == ',') {
          ++i_;
          continue;
        }
        const std::string key = string();
        space();
        if (i_ < s_.size() && s_[i_] == ':') ++i_;
        value(pointer + "/" + token(key));
      }
      ++i_;
    } else if (c == '[') {
      ++i_;
      for (size_t n = 0;;) {
        space();
        if (i_ >= s_.size() || s_[i_] == ']') break;
        if (s_[i_] == ',') {
          ++i_;
          continue;
        }
        value(pointer + "/" + std::to_string(n++));
      }
      ++i_;
    } else if (c == '"') {
      string();
    } else {
      while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']' && !is_space(s_[i_])) ++i_;
    }
  }
  std::map<std::string, int> take() { return std::move(lines_); }

 private:
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  // Lines are counted here alone. That is enough because valid JSON has no raw newline inside a
  // string.
  void space() {
    for (; i_ < s_.size() && is_space(s_[i_]); ++i_)
      if (s_[i_] == '\n') ++line_;
  }
  static std::string token(std::string key) {
    // Stepping by 2 jumps over the escape just written, so its own "~" is not escaped again:
    // "a~/b" becomes "a~0~1b".
    for (size_t at = 0; (at = key.find_first_of("~/", at)) != std::string::npos; at += 2)
      key.replace(at, 1, key[at] == '~' ? "~0" : "~1");
    return key;
  }
  uint32_t hex4() {
    uint32_t v = 0;
    for (int k = 0; k < 4 && i_ < s_.size(); ++k, ++i_) {
      const char h = s_[i_];
      // Setting bit 0x20 turns "A" to "F" into lower case, so one formula serves both cases.
      v = v * 16 + static_cast<uint32_t>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
    }
    return v;
  }
  static void utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // Decoded as the JSON library decodes it, so keys match its pointers.
  std::string string() {
    std::string out;
    if (i_ >= s_.size() || s_[i_] != '"') return out;
    for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_) {
      if (s_[i_] != '\\') {
        out += s_[i_];
        continue;
      }
      if (++i_ >= s_.size()) break;
      switch (const char e = s_[i_]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          ++i_;
          uint32_t cp = hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && i_ + 1 < s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u') {
            i_ += 2;
            // Joins a surrogate pair into one code point: D83D and DE00 give 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (hex4() - 0xDC00);
          }
          utf8(out, cp);
          // hex4 stops just past the last digit. The loop's own increment would then skip a
          // character, so step back one.
          --i_;
          break;
        }
        default: out += e;
      }
    }
    ++i_;
    return out;
  }

  std::string_view s_;
  size_t i_ = 0;
  int line_ = 1;
  std::map<std::string, int> lines_;
};

}  // namespace

std::map<std::string, int> json_value_lines(std::string_view text) {
  LineWalker w(text);
  w.value("");
  return w.take();
}

int line_of(const std::map<std::string, int>& lines, std::string pointer) {
  for (;;) {
    if (const auto it = lines.find(pointer); it != lines.end()) return it->second;
    if (pointer.empty()) return 0;
    // Cuts the last part: "/objects/0/x" becomes "/objects/0", and "/objects" becomes "", the
    // whole document. A pointer that is not empty must contain a slash, or there is nothing to cut
    // at.
    pointer.resize(pointer.rfind('/'));
  }
}

}  // namespace zd

#include "rewards/discount_code.hpp"

#include <array>
#include <charconv>

namespace zd::discount {

namespace {

// The white space that trimming removes, as UTF-8: ASCII blanks and control
// separators, then the Unicode space separators, line and paragraph
// separators and the next-line control.
constexpr std::array<std::string_view, 25> kSpaces = {
    " ",            "\t",           "\n",           "\v",           "\f",
    "\r",           "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80",
    "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
    "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
};

size_t space_at_front(std::string_view s) {
  for (std::string_view sp : kSpaces)
    if (s.starts_with(sp)) return sp.size();
  return 0;
}

size_t space_at_back(std::string_view s) {
  for (std::string_view sp : kSpaces)
    if (s.ends_with(sp)) return sp.size();
  return 0;
}

std::string_view trim(std::string_view s) {
  while (const size_t n = space_at_front(s)) s.remove_prefix(n);
  while (const size_t n = space_at_back(s)) s.remove_suffix(n);
  return s;
}

}  // namespace

std::string normalise(std::string_view code, const Culture& culture) { return culture.to_upper(trim(code)); }

std::optional<int64_t> parse_unix_seconds(std::string_view text) {
  text = trim(text);
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool within_cooldown(int64_t last, int64_t now, int64_t cooldown) {
  int64_t elapsed = 0;
  // A difference past the 64-bit range lies far on one side of any cool-down.
  if (__builtin_sub_overflow(now, last, &elapsed)) return last > now;
  return elapsed < cooldown;
}

}  // namespace zd::discount

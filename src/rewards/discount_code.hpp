#pragma once
// How a typed discount code becomes comparable and how its stored last use
// reads back. Kept apart from the panel so the text rules can be checked on
// their own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.hpp"

namespace zd::discount {

// The text without the white space at both ends (ASCII and the Unicode
// space characters), upper-cased under the culture's rules.
std::string normalise(std::string_view code, const Culture& culture);

// A stored last-use time: a whole number of seconds, optionally signed and
// surrounded by white space, within 64 bits; anything else is no time.
std::optional<int64_t> parse_unix_seconds(std::string_view text);

// Whether `now` is less than `cooldown` seconds after `last`, without
// overflowing for any pair of values; a `last` after `now` counts as recent.
bool within_cooldown(int64_t last, int64_t now, int64_t cooldown);

}  // namespace zd::discount

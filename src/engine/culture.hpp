#pragma once
// Number formatting and upper-casing of a named culture, through ICU, made to
// read as the .NET runtime on ICU reads for the same culture name.
//
// - Names are .NET culture names, which are BCP 47 tags ("en-US", "fa-IR",
//   "de-DE", "tr-TR"); "" is the invariant culture (ICU's root locale). A name
//   that is not a well-formed tag is refused with std::invalid_argument; a
//   well-formed one ICU has no data for falls back to root, as .NET accepts
//   unknown names too.
// - Digits are always ASCII, whatever the culture's native digits are: .NET
//   never substitutes digits in ToString. Every other symbol (group separator,
//   minus sign, NaN, infinity) is the culture's own from its default
//   numbering system, so fa-IR writes 1234567 as "1٬234٬567" (U+066C) and a
//   negative with its "‎−" (LRM + U+2212), as .NET does there.
// - Rounding is to the nearest integer with halves away from zero. A value
//   that rounds to zero prints "0", never "-0".
// - "N0" groups by the culture's group sizes from 1000 upwards (en-IN:
//   "12,34,567"); "0" never groups.
// - NaN and the infinities print as the culture's symbols: "NaN", "∞" and
//   "-∞" for en-US.
// - Upper-casing maps each code point on its own (ICU simple case mapping),
//   as .NET's ToUpper does, so "ß" stays "ß" and a text never changes length
//   in code points. Turkish and Azerbaijani map "i" to "İ"; every other
//   culture keeps the dotless "ı", as .NET does. Invalid UTF-8 is not an
//   error: each broken sequence becomes U+FFFD.
#include <string>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include "platform/services.hpp"

namespace zd {

class IcuCulture final : public Culture {
 public:
  explicit IcuCulture(std::string name);

  std::string name() const override { return name_; }
  std::string format_fixed0(double value) const override;
  std::string format_n0(double value) const override;
  std::string to_upper(std::string_view text) const override;

 private:
  std::string name_;
  icu::Locale locale_;
  icu::number::LocalizedNumberFormatter fixed0_;
  icu::number::LocalizedNumberFormatter n0_;
  bool turkic_casing_ = false;
};

}  // namespace zd

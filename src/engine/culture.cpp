/*
 * Formats whole numbers and upper-cases UTF-8 text by the conventions of one culture, through ICU.
 * The constructor turns the culture name into a locale and prepares two integer formatters from
 * it, one without grouping and one with, so the format methods only run a finished formatter. The
 * same locale settles once which reading of "i" applies, and upper-casing consults just that flag.
 * A name that cannot be parsed, or a locale without number symbols, throws from the constructor.
 */
#include "engine/culture.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <unicode/dcfmtsym.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace zd {
namespace {

icu::Locale locale_for(const std::string& name) {
  if (name.empty()) return icu::Locale::getRoot();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(name, status);
  // ICU can report a bad tag through the status or through a bogus locale, so both are tested
  // before the locale is used.
  if (U_FAILURE(status) || locale.isBogus())
    throw std::invalid_argument("unknown culture name \"" + name + "\"");
  return locale;
}

// The culture's own symbols with ASCII digits in place of its native ones.
icu::DecimalFormatSymbols symbols_for(const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status))
    throw std::runtime_error(std::string("no number symbols for culture ") + locale.getName());
  // The final true makes ICU fill in the digits one to nine from the code points after "0";
  // without it only the zero would change.
  symbols.setSymbol(icu::DecimalFormatSymbols::kZeroDigitSymbol, icu::UnicodeString(u'0'), true);
  return symbols;
}

icu::number::LocalizedNumberFormatter integer_formatter(const icu::Locale& locale,
                                                        const icu::DecimalFormatSymbols& symbols,
                                                        UNumberGroupingStrategy grouping) {
  // HALFUP takes 2.5 to 3 and -2.5 to -3. -0.4 rounds to a negative zero, and SIGN_NEGATIVE leaves
  // the minus off it.
  return icu::number::NumberFormatter::with()
      .symbols(symbols)
      .precision(icu::number::Precision::integer())
      .roundingMode(UNUM_ROUND_HALFUP)
      .grouping(grouping)
      .sign(UNUM_SIGN_NEGATIVE)
      .locale(locale);
}

std::string format_with(const icu::number::LocalizedNumberFormatter& formatter, double value) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::number::FormattedNumber formatted = formatter.formatDouble(value, status);
  // Both ICU calls share one status, and a failure in the first carries through the second, so one
  // check afterwards covers both.
  const icu::UnicodeString text = formatted.toString(status);
  if (U_SUCCESS(status)) {
    std::string out;
    text.toUTF8String(out);
    return out;
  }
  // Only a failure inside ICU (out of memory) lands here: plain digits are
  // better than an empty label.
  char buffer[400];
  // "%.0f" alone would round halves to even, 2.5 to "2", hence the std::round first. The largest
  // double has 309 digits, so n stays below the buffer size.
  const int n = std::snprintf(buffer, sizeof buffer, "%.0f", std::round(value));
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// The macro checks neither the buffer nor the code point, so c must be a valid one; four bytes
// hold the longest encoding.
void append_utf8(std::string& out, UChar32 c) {
  char bytes[U8_MAX_LENGTH];
  size_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, c);
  out.append(bytes, length);
}

}  // namespace

// locale_for reads the member name_, as the parameter has already been moved from; name_ must
// therefore stay declared before locale_.
IcuCulture::IcuCulture(std::string name)
    : name_(std::move(name)), locale_(locale_for(name_)) {
  const icu::DecimalFormatSymbols symbols = symbols_for(locale_);
  fixed0_ = integer_formatter(locale_, symbols, UNUM_GROUPING_OFF);
  // ON_ALIGNED groups from 1000 even where the locale would by itself leave four-digit numbers
  // ungrouped, as Spanish does.
  n0_ = integer_formatter(locale_, symbols, UNUM_GROUPING_ON_ALIGNED);
  const char* language = locale_.getLanguage();
  turkic_casing_ = std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0;
}

std::string IcuCulture::format_fixed0(double value) const { return format_with(fixed0_, value); }

std::string IcuCulture::format_n0(double value) const { return format_with(n0_, value); }

std::string IcuCulture::to_upper(std::string_view text) const {
  constexpr UChar32 kSmallI = 0x0069;
  constexpr UChar32 kCapitalIWithDot = 0x0130;
  constexpr UChar32 kSmallDotlessI = 0x0131;
  constexpr UChar32 kReplacement = 0xFFFD;

  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t length = text.size();
  size_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    // Moves i past at least one byte, even on broken input, so the loop ends; a broken sequence
    // gives a negative c.
    U8_NEXT(bytes, i, length, c);
    // ICU's own mapping turns the dotless "ı" into "I", which is the Turkish
    // reading; outside Turkish .NET leaves it alone.
    if (c < 0)
      c = kReplacement;
    else if (turkic_casing_ && c == kSmallI)
      c = kCapitalIWithDot;
    else if (turkic_casing_ || c != kSmallDotlessI)
      c = u_toupper(c);
    append_utf8(out, c);
  }
  return out;
}

}  // namespace zd

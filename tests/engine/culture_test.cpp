/*
 * Checks how IcuCulture writes numbers and upper-cases text for a given culture name. Most tests
 * walk a table, build a fresh IcuCulture for the row and compare its output with exact UTF-8 text,
 * so invisible marks and special spaces count too. The two number formats share their rounding and
 * differ in grouping, and several expectations follow .NET where plain ICU data would give
 * something else. No state passes between the tests.
 */
#include "engine/culture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace zd {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct NumberCase {
  const char* culture;
  double value;
  std::string text;
};

// A value that rounds to zero loses its sign, so -0.4 gives "0" while -0.5 gives "-1".
// 2147483647.5 and 1e20 show that the result is not squeezed through a 32-bit or 64-bit integer.
// Persian keeps Latin digits, but its negatives carry a left-to-right mark and U+2212 in place of
// the hyphen.
TEST(Culture, FixedZeroRoundsHalvesAwayFromZeroWithoutGrouping) {
  const std::vector<NumberCase> cases = {
      {"en-US", 2.5, "3"},
      {"en-US", -2.5, "-3"},
      {"en-US", 0.49, "0"},
      {"en-US", 0.5, "1"},
      {"en-US", 1.5, "2"},
      {"en-US", 3.5, "4"},
      {"en-US", -0.5, "-1"},
      {"en-US", 2.4999, "2"},
      {"en-US", -0.4, "0"},
      {"en-US", -0.0, "0"},
      {"en-US", 0, "0"},
      {"en-US", 1234567.5, "1234568"},
      {"en-US", 2147483647.5, "2147483648"},
      {"en-US", 1e20, "100000000000000000000"},
      {"de-DE", 1234567, "1234567"},
      {"fa-IR", 2.5, "3"},
      {"fa-IR", 1234567, "1234567"},
      {"fa-IR", -3, "\u200E\u22123"},
      {"ar-SA", 1234567, "1234567"},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(IcuCulture(c.culture).format_fixed0(c.value), c.text) << c.culture << " " << c.value;
}

// Rounding comes before grouping: 999.5 becomes 1000 and so gains a separator. en-IN groups three
// digits and then twos. A culture that asks for Thai digits still gets Latin ones, and the empty
// name groups with commas.
TEST(Culture, NZeroGroupsByTheCulture) {
  const std::vector<NumberCase> cases = {
      {"en-US", 1234567, "1,234,567"},
      {"en-US", 1000, "1,000"},
      {"en-US", 999, "999"},
      {"en-US", 999.5, "1,000"},
      {"en-US", 2000, "2,000"},
      {"en-US", -1234.5, "-1,235"},
      {"en-US", 0.4, "0"},
      {"de-DE", 1234567, "1.234.567"},
      {"tr-TR", 1234567, "1.234.567"},
      {"es-ES", 1000, "1.000"},  // .NET groups four-digit numbers in Spanish too
      {"pl-PL", 1000, "1\u00A0000"},
      {"de-CH", 1234567, "1\u2019234\u2019567"},
      {"en-IN", 1234567, "12,34,567"},
      {"fa-IR", 1234567, "1\u066C234\u066C567"},
      {"fa-IR", 1000, "1\u066C000"},
      {"fa-IR", -1000, "\u200E\u22121\u066C000"},
      {"ar-SA", 1234567, "1\u066C234\u066C567"},
      {"th-TH-u-nu-thai", 1234567, "1,234,567"},
      {"", 1234567, "1,234,567"},
  };
  for (const NumberCase& c : cases)
    EXPECT_EQ(IcuCulture(c.culture).format_n0(c.value), c.text) << c.culture << " " << c.value;
}

TEST(Culture, NotANumberAndInfinitiesUseTheCulturesSymbols) {
  const IcuCulture en("en-US");
  // Pointers to the member functions run the same expectations through both formats.
  for (auto format : {&IcuCulture::format_fixed0, &IcuCulture::format_n0}) {
    EXPECT_EQ((en.*format)(kNaN), "NaN");
    EXPECT_EQ((en.*format)(kInf), "\u221E");
    EXPECT_EQ((en.*format)(-kInf), "-\u221E");
  }
  EXPECT_EQ(IcuCulture("fa-IR").format_n0(kNaN), "\u0646\u0627\u0639\u062F\u062F");
}

TEST(Culture, LargestDoublesPrintEveryDigit) {
  const std::string text = IcuCulture("en-US").format_fixed0(1e300);
  // The double nearest to 1e300 is not exactly that power of ten. The expected text is its
  // shortest digits padded with zeros, not the exact binary value.
  EXPECT_EQ(text, "1" + std::string(300, '0'));
  const std::string grouped = IcuCulture("en-US").format_n0(-1e300);
  EXPECT_EQ(grouped.substr(0, 6), "-1,000");
  // One sign, 301 digits and 100 separators, one for each three digits after the first.
  EXPECT_EQ(grouped.size(), 1 + 301 + 100u);
}

// Each code point maps to one code point, which is why ß stays as it is. The explicit length 3 in
// the last row keeps the embedded zero byte, which must not end the text early.
TEST(Culture, UpperCasesByTheCulturesRules) {
  struct Case {
    const char* culture;
    std::string text;
    std::string upper;
  };
  const std::vector<Case> cases = {
      {"en-US", "welcome", "WELCOME"},
      {"en-US", " van35 ", " VAN35 "},
      {"en-US", "MiXeD 123 !?", "MIXED 123 !?"},
      {"en-US", "", ""},
      {"en-US", "istanbul", "ISTANBUL"},
      {"tr-TR", "istanbul", "\u0130STANBUL"},
      {"az-AZ", "istanbul", "\u0130STANBUL"},
      {"tr-TR", "\u0131s\u0131k", "ISIK"},  // dotless ı goes to plain I in Turkish
      {"en-US", "\u0131", "\u0131"},        // and stays as it is elsewhere, as in .NET
      {"de-DE", "stra\u00DFe", "STRA\u00DFE"},  // one code point at a time: no "SS"
      {"el-GR", "\u03AC\u03BB\u03C6\u03B1", "\u0386\u039B\u03A6\u0391"},  // accents kept
      {"fr-FR", "\u00E9l\u00E8ve", "\u00C9L\u00C8VE"},
      {"ru-RU", "\u043F\u0440\u0438\u0432\u0435\u0442", "\u041F\u0420\u0418\u0412\u0415\u0422"},
      {"fa-IR", "\u062E\u0648\u0634 \u0622\u0645\u062F\u06CC\u062F",
       "\u062E\u0648\u0634 \u0622\u0645\u062F\u06CC\u062F"},
      {"fa-IR", "\u06A9\u062F code\u200C\u0647\u0627", "\u06A9\u062F CODE\u200C\u0647\u0627"},
      {"en-US", "\U0001D41A\U00010428", "\U0001D41A\U00010400"},  // beyond the BMP
      {"en-US", std::string("a\0b", 3), std::string("A\0B", 3)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IcuCulture(c.culture).to_upper(c.text), c.upper) << c.culture << " " << c.text;
}

TEST(Culture, InvalidUtf8BecomesReplacementCharacters) {
  const std::string fffd = "\uFFFD";
  struct Case {
    std::string text;
    std::string upper;
  };
  // A truncated but so far valid sequence becomes one replacement character, while bytes that can
  // never form a character are replaced one by one: \xE2\x82 gives one, \xED\xA0\x80 gives three.
  const std::vector<Case> cases = {
      {"\xFF", fffd},
      {"a\xE2\x82", "A" + fffd},          // cut-off three-byte sequence
      {"\xC0\xAF", fffd + fffd},           // overlong form
      {"\xED\xA0\x80z", fffd + fffd + fffd + "Z"},  // encoded surrogate
      {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // above U+10FFFF
      {"ok\x80ok", "OK" + fffd + "OK"},
  };
  const IcuCulture en("en-US");
  for (const Case& c : cases) EXPECT_EQ(en.to_upper(c.text), c.upper);
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  EXPECT_FALSE(en.to_upper(bytes).empty());
}

TEST(Culture, NamesAreKeptAndMalformedOnesRefused) {
  EXPECT_EQ(IcuCulture("fa-IR").name(), "fa-IR");
  EXPECT_EQ(IcuCulture("").name(), "");
  // The braces in the next line matter: IcuCulture(bad) as a statement would declare a variable
  // called bad instead of building a culture from the name.
  for (const char* bad : {"not a tag!", "en_US!", "-", "en--US"})
    EXPECT_THROW(IcuCulture{bad}, std::invalid_argument) << bad;
}

}  // namespace
}  // namespace zd

/*
 * Turns values into text and reads them back, and checks what the readers refuse. The read helper
 * gives a reader a start and an end inside a text; the start moves past what was read, so the
 * tests can also check what is left. After strings, integers and doubles come the matching of
 * literals and formatting.
 */
#include "tests/support/Raises.h"

#include <Vyx.h>

#include <cmath>
#include <random>

namespace {

using namespace std::literals;
using Vyx::RangeException;
using Vyx::String8;
using Vyx::valueToStrep;

/// Reads a T from the first `length` bytes of the text and expects to leave `rest`.
template <class T>
T read(String8 const& text, std::string_view rest = "", std::size_t length = String8::maxSize) {
  auto it = text.begin();
  auto end = text.begin();
  // A position does not move past the end of its text, so the default length covers all of it. The
  // null pointer only selects the type to read.
  T value = Vyx::sequenceToValue(it, end += length, static_cast<T*>(nullptr));
  EXPECT_EQ(it.rest(), rest) << text;
  return value;
}

TEST(TextForm, StringsAreQuotedAndEscaped) {
  EXPECT_EQ(valueToStrep(String8()), "''");
  EXPECT_EQ(valueToStrep(String8("a 'b' \"c\" \\ \n\r\t\0\x7f\xe9"sv)),
            R"('a \'b\' "c" \\ \n\r\t\x00\x7f\xe9')");
  EXPECT_EQ(read<String8>(R"( "it's \"\x4A\"", 1)", ", 1"), "it's \"J\"");
}

TEST(TextForm, EveryByteSurvivesWhateverFollowsIt) {
  for (int byte = 0; byte < 256; ++byte) {
    // These followers could be taken for a part of the escape: byte 0 before '0' is written \x000,
    // and the reader must stop after two digits.
    for (char const next : {'0', 'x', '\\', '\''}) {
      String8 const text = std::string{static_cast<char>(byte), next};
      EXPECT_EQ(read<String8>(valueToStrep(text)), text);
    }
  }
}

TEST(TextForm, MalformedStringsAreRefused) {
  std::pair<char const*, char const*> const cases[] = {
      {"", "expected a quoted string"},     {"bare", "expected a quoted string"},
      {"'", "unterminated string"},         {"'a\"", "unterminated string"},
      {R"('a\')", "unterminated string"},   {R"('a\)", "bad escape in string"},
      {R"('\q')", "bad escape in string"},  {R"('\x4)", "bad escape in string"},
      {R"('\x4')", "bad escape in string"}, {R"('\x-1')", "bad escape in string"}};
  for (auto const& each : cases)
    EXPECT_RAISES(read<String8>(each.first), RangeException, each.second) << each.first;
}

TEST(TextForm, IntegersMustFitTheirType) {
  EXPECT_EQ(read<std::uint16_t>(" \t+65535x", "x"), 65535);
  EXPECT_EQ(read<std::int64_t>("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(valueToStrep(UINT64_MAX), "18446744073709551615");
  EXPECT_EQ(valueToStrep(std::uint8_t{65}), "65");
  // 18446744073709551617 is 2^64 + 1 and would pass as 1 if the reader wrapped at 64 bits.
  for (char const* text : {"65536", "-1", "18446744073709551617"})
    EXPECT_RAISES(read<std::uint16_t>(text), RangeException, "number out of range") << text;
  for (char const* text : {"", " ", "+", "-", "+-1", "- 1", "'1'"})
    EXPECT_RAISES(read<std::int64_t>(text), RangeException, "expected a number") << text;
}

TEST(TextForm, DoublesTakeTheShortestForm) {
  std::pair<double, char const*> const cases[] = {
      {5, "5.0"},        {-0.0, "-0.0"},     {0.1, "0.1"},
      {1e100, "1e+100"}, {5e-324, "5e-324"}, {-1.7976931348623157e308, "-1.7976931348623157e+308"}};
  for (auto const& [number, text] : cases) {
    EXPECT_EQ(valueToStrep(number), text);
    // Compares the bits, because -0.0 == 0.0 would hide a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read<double>(text)),
              std::bit_cast<std::uint64_t>(number));
  }
  EXPECT_EQ(read<double>("1,5", ",5"), 1);
  EXPECT_RAISES(read<double>("1e999"), RangeException, "number out of range");
  EXPECT_RAISES(read<double>("."), RangeException, "expected a number");
}

TEST(TextForm, FiniteDoublesSurviveExactly) {
  std::mt19937_64 random(1);
  for (int round = 0; round < 10'000; ++round) {
    std::uint64_t const bits = random();
    // Doubles of any size, and short decimals, which readers treat apart.
    for (double const number : {std::bit_cast<double>(bits), double(bits % 10'000'000) / 1000}) {
      // Random bits may also form an infinity or a NaN, which are left out; a NaN would not even
      // equal itself.
      if (std::isfinite(number)) {
        ASSERT_EQ(read<double>(valueToStrep(number)), number);
      }
    }
  }
}

TEST(TextForm, ReadersStopAtTheEndOfTheRange) {
  EXPECT_EQ(read<std::int32_t>("1234", "34", 2), 12);
  EXPECT_EQ(read<double>("1.5e3", "e3", 3), 1.5);
  // The range holds just the first blank, so the digit beyond it does not count.
  EXPECT_RAISES(read<std::int32_t>("  1", "", 1), RangeException, "expected a number");
  EXPECT_RAISES(read<String8>("'ab'", "", 3), RangeException, "unterminated string");
  EXPECT_RAISES(read<String8>(R"('\x41')", "", 4), RangeException, "bad escape in string");
}

TEST(TextForm, ABlankInALiteralMatchesAnyWhiteSpace) {
  String8 const text = "a\n\t b,c d";
  auto it = text.begin();
  // A blank also matches no space at all: the one between a and b takes the line feed, tab and
  // space, the others nothing.
  Vyx::needString(it, text.end(), " a b , ");
  EXPECT_EQ(it.rest(), "c d");
  EXPECT_RAISES(Vyx::needString(it, it, "c"), RangeException, "expected \"c\"");
  // White space in the text is skipped only where the literal has a blank, so "cd" does not match
  // "c d".
  EXPECT_RAISES(Vyx::needString(it, text.end(), "cd"), RangeException, "expected \"cd\"");
}

TEST(TextForm, FormatHasNoLimitOnLength) {
  std::string const word(5000, 'w');
  EXPECT_EQ(Vyx::format("%s(%d)", word.c_str(), -1), word + "(-1)");
}

} // namespace

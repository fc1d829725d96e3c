/*
 * Turns two optional texts into a half-open range of seeds. Both are parsed as 64-bit numbers
 * before either is held against its limits, so a malformed count is reported ahead of a first seed
 * that is too large. A refusal is thrown, while a range cut short is still returned.
 */
#include "tests/replication/Seeds.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace {

std::invalid_argument refusal(char const* name, std::string_view text, std::string_view why) {
  return std::invalid_argument(std::string(name) + "=\"" + std::string(text) +
                               "\": " + std::string(why));
}

/// The number that the text spells, or `otherwise` if there is no text.
std::uint64_t setting(char const* name, char const* text, std::uint64_t otherwise) {
  if (text == nullptr)
    return otherwise;
  std::string_view const digits = text;
  std::uint64_t value = 0;
  auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range)
    throw refusal(name, digits, "too large for 64 bits");
  // Parsing "12abc" succeeds with 12 and stops at the "a", so only the end pointer gives the rest
  // away.
  if (error != std::errc() || end != digits.data() + digits.size())
    throw refusal(name, digits, "not a number in decimal digits alone");
  return value;
}

} // namespace

Seeds seedsFrom(char const* firstSeed, char const* count) {
  Seeds seeds;
  seeds.first = setting("AAA_FIRST_SEED", firstSeed, 1);
  std::uint64_t const asked = setting("AAA_SEEDS", count, 40);
  if (seeds.first > lastSeed)
    throw refusal("AAA_FIRST_SEED", firstSeed, "beyond the last seed, " + std::to_string(lastSeed));
  if (asked == 0)
    throw refusal("AAA_SEEDS", count, "no seed to run");
  // From 4294967293 with 4 asked, 4294967296 - 4294967293 leaves 3. The check of the first seed
  // keeps this subtraction from wrapping, and the cap keeps the sum below from overflowing.
  std::uint64_t const held = std::min(asked, lastSeed + 1 - seeds.first);
  seeds.end = seeds.first + held;
  if (held < asked)
    seeds.shortfall = "Seeds are 32-bit: the run stops at seed " + std::to_string(lastSeed) +
                      ", after " + std::to_string(held) + " of the " + std::to_string(asked) +
                      " seeds asked for.";
  return seeds;
}

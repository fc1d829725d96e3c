#pragma once

#include <cstdint>
#include <limits>
#include <string>

/// The simulation's seeds are 32-bit.
constexpr std::uint64_t lastSeed = std::numeric_limits<std::uint32_t>::max();

/// The seeds that a run goes through, from `first` up to `end` but not `end` itself. They are
/// counted in 64 bits, so that the end of a range that reaches the last seed does not wrap to 0.
struct Seeds {
  std::uint64_t first = 1;
  std::uint64_t end = 1;
  /// Why the run holds fewer seeds than were asked for; empty if it holds them all.
  std::string shortfall;
};

/// The seeds from the texts of AAA_FIRST_SEED and AAA_SEEDS, either of which may be null for
/// unset. A range that would run past the last seed stops there. Throws std::invalid_argument,
/// naming the setting and its text, unless each is decimal digits alone within 64 bits, the count
/// is at least 1 and the first seed is at most the last.
Seeds seedsFrom(char const* firstSeed, char const* count);

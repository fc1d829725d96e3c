// The simulation's settings, read from given texts rather than from the environment.
#include "tests/replication/Seeds.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The two texts go in, null standing for unset; the other three are what must come out.
struct Range {
  char const* firstSeed;
  char const* count;
  std::uint64_t first;
  std::uint64_t end;
  char const* shortfall;
};

TEST(SimulationSeeds, StopAtTheLastSeedAndSaySo) {
  constexpr std::uint64_t pastTheLast = 4294967296;
  // Three seeds from 4294967293 just fit, and a fourth is cut. The count 4294967297 would pass for
  // 1 if it were narrowed to 32 bits, and the largest 64-bit count would overflow if it were added
  // to a first seed above 0 before the cap.
  constexpr Range ranges[] = {
      {nullptr, nullptr, 1, 41, ""},
      {"4294967293", "3", 4294967293, pastTheLast, ""},
      {"4294967295", "1", 4294967295, pastTheLast, ""},
      {"4294967293", "4", 4294967293, pastTheLast,
       "Seeds are 32-bit: the run stops at seed 4294967295, after 3 of the 4 seeds asked for."},
      {"4294967293", "4294967297", 4294967293, pastTheLast,
       "Seeds are 32-bit: the run stops at seed 4294967295, after 3 of the 4294967297 seeds asked "
       "for."},
      {"0", "18446744073709551615", 0, pastTheLast,
       "Seeds are 32-bit: the run stops at seed 4294967295, after 4294967296 of the "
       "18446744073709551615 seeds asked for."},
  };
  for (Range const& range : ranges) {
    SCOPED_TRACE(std::string(range.firstSeed ? range.firstSeed : "unset") + ", " +
                 (range.count ? range.count : "unset"));
    Seeds const seeds = seedsFrom(range.firstSeed, range.count);
    EXPECT_EQ(seeds.first, range.first);
    EXPECT_EQ(seeds.end, range.end);
    EXPECT_EQ(seeds.shortfall, range.shortfall);
  }
}

TEST(SimulationSeeds, RefuseASettingByNameAndText) {
  struct Refusal {
    char const* firstSeed;
    char const* count;
    char const* message;
  };
  // Each case has one bad setting, so the message can name only that one. 18446744073709551616 is
  // one more than 64 bits hold, whereas 4294967296 parses and fails only against the last seed. An
  // empty text is refused rather than taken as unset, and std::from_chars skips no leading space
  // and takes no minus sign for an unsigned number.
  constexpr Refusal refusals[] = {
      {"abc", nullptr, R"(AAA_FIRST_SEED="abc": not a number in decimal digits alone)"},
      {"12abc", nullptr, R"(AAA_FIRST_SEED="12abc": not a number in decimal digits alone)"},
      {"-1", nullptr, R"(AAA_FIRST_SEED="-1": not a number in decimal digits alone)"},
      {"18446744073709551616", nullptr,
       R"(AAA_FIRST_SEED="18446744073709551616": too large for 64 bits)"},
      {"4294967296", "1", R"(AAA_FIRST_SEED="4294967296": beyond the last seed, 4294967295)"},
      {nullptr, "", R"(AAA_SEEDS="": not a number in decimal digits alone)"},
      {nullptr, "7x", R"(AAA_SEEDS="7x": not a number in decimal digits alone)"},
      {nullptr, " 7", R"(AAA_SEEDS=" 7": not a number in decimal digits alone)"},
      {nullptr, "0", R"(AAA_SEEDS="0": no seed to run)"},
  };
  for (Refusal const& refusal : refusals) {
    try {
      seedsFrom(refusal.firstSeed, refusal.count);
      // Reached only if nothing was thrown; the failure is not fatal, so the remaining cases still
      // run.
      ADD_FAILURE() << "accepted: " << refusal.message;
    } catch (std::invalid_argument const& refused) {
      EXPECT_STREQ(refused.what(), refusal.message);
    }
  }
}

} // namespace

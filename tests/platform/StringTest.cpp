/*
 * Checks that strings compare and hash by their bytes, that copies share one text, and that a
 * position in a text keeps it alive and stops at its end. The last two tests cover the length
 * limit of VrfName and its ordering.
 */
#include "tests/support/Allocations.h"
#include "tests/support/Raises.h"

#include <Ozm/VrfName.h>
#include <Vyx.h>

namespace {

using namespace std::literals;
using Vyx::String8;

TEST(String8, ComparesAllItsBytesAsUnsignedNumbers) {
  String8 const ascending[] = {"", "\0"sv, "a", "a\0b"sv, "a\0c"sv, "ab", "b", "\xff"};
  for (String8 const& a : ascending) {
    for (String8 const& b : ascending) {
      // A string made from a view cannot share the text of b, so equality must come from the
      // bytes. The places in the array give the expected order.
      EXPECT_EQ(a == String8(b.view()), &a == &b) << a << " and " << b;
      EXPECT_EQ(a < b, &a < &b) << a << " and " << b;
    }
  }
  EXPECT_EQ(String8(static_cast<char const*>(nullptr)), "");
  EXPECT_EQ(Vyx::Name("a\0b"s).view(), "a\0b"sv);
}

TEST(String8, CopiesShareTheTextAndTheEmptyStringHasNone) {
  String8 text;
  EXPECT_EQ(ALLOCATIONS(text = ""), 0U);
  EXPECT_EQ(ALLOCATIONS(text = "some text"), 1U);
  EXPECT_EQ(Vyx::Name(text).c_str(), text.c_str());
  EXPECT_EQ(heapUseOf([&] { text = {}; }).blocksKept, -1);
}

// The two ends of a link must agree on the order of a collection, whatever their word size.
TEST(String8, TheHashDependsOnTheBytesAlone) {
  EXPECT_EQ(String8().hash(), 0U);
  EXPECT_EQ(String8("a").hash(), 0xe40ccd20U);
  EXPECT_EQ(String8("\xff").hash(), 0x7a0bf845U);
  String8 const text = "foobar";
  EXPECT_EQ(text.hash(), 0xbf9c46f4U);
  EXPECT_EQ(text.hash(), 0xbf9c46f4U) << "as remembered";
}

TEST(String8, APositionHoldsItsTextAndStopsAtTheEnd) {
  auto it = String8("abc").begin();
  EXPECT_EQ(*++it, 'b');
  EXPECT_EQ(it.rest(), "bc");
  it += 100;
  EXPECT_TRUE(it.atEnd());
  EXPECT_EQ(*++it, '\0');
  EXPECT_EQ(it.offset(), 3U);
}

TEST(VrfName, HoldsAtMost100Bytes) {
  EXPECT_EQ(L3::VrfName(std::string(100, 'v')).value().size(), 100U);
  EXPECT_RAISES(L3::VrfName(std::string(101, 'v')), Vyx::RangeException,
                "VrfName::bytes > 100 not allowed");
}

TEST(VrfName, IsOrderedUpToTheFirstNulButEqualOnlyAsAWhole) {
  L3::VrfName const a("v\0a"sv);
  L3::VrfName const b("v\0b"sv);
  EXPECT_NE(a, b);
  // Neither is less, since both are "v" up to the NUL, so a std::set would keep just one of them.
  EXPECT_FALSE(a < b || b < a);
  EXPECT_LT(b, L3::VrfName("v\xff"));
}

} // namespace

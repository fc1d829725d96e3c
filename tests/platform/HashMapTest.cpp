/*
 * Checks the hash map's order of iteration, its iterators under change, and its use of references
 * and memory. The order depends on the hashes alone and not on the table's size, which lets a walk
 * resume after the table has grown or shrunk. A thin wrapper supplies simple entries, and one test
 * runs the map side by side with a std::set sorted in the same order.
 */
#include "tests/support/Allocations.h"
#include "tests/support/Log.h"
#include "tests/support/Raises.h"

#include <Ozm/VrfName.h>
#include <Vyx.h>

#include <random>
#include <set>

namespace {

using namespace std::literals;
using Vyx::makePtr;

template <class Key> struct Set : Vyx::HashMap<Vyx::MapEntry<Key, int>, Key, int> {
  void add(Key key) { this->insert(*makePtr<Vyx::MapEntry<Key, int>>(key, 0)); }
  // The entry found is handed to remove, which takes out that very entry.
  void drop(Key key) { this->remove(this->find(key)); }
};

/// Four keys share each hash.
struct Crowded {
  std::uint32_t number;

  std::uint32_t hash() const { return number / 4; }
  auto operator<=>(Crowded const&) const = default;
};

/// The order of iteration, told another way: the lowest bit in which two hashes differ decides.
struct HashOrder {
  bool operator()(Crowded a, Crowded b) const {
    std::uint32_t const differing = a.hash() ^ b.hash();
    // Hashes 1 and 2 differ first in bit 0, where 2 has a zero, so 2 comes before 1. Equal hashes
    // are handled first, since a shift by 32 would be undefined.
    return differing == 0 ? a < b : (b.hash() >> std::countr_zero(differing) & 1) != 0;
  }
};

// Read with its bits reversed, 0x80000000 is 1, 2 is 0x40000000, 1 is 0x80000000 and 3 is
// 0xC0000000. The second batch of keys slots in between without reordering the first.
TEST(HashMap, IteratesByBitReversedHashAtAnySize) {
  Set<std::uint32_t> set;
  for (std::uint32_t const key : {3U, 0x80000000U, 1U, 2U})
    set.add(key);
  EXPECT_EQ(keysOf(set), "2147483648 2 1 3");
  for (std::uint32_t const key : {0U, 4U, 5U, 6U, 7U, 8U})
    set.add(key);
  EXPECT_EQ(keysOf(set), "0 2147483648 8 4 2 6 1 5 3 7");
}

TEST(HashMap, WalksResumeFromAnyKeyWhateverHappensInBetween) {
  // A fixed seed, so that a failing step can be repeated.
  std::mt19937 random(1);
  Set<Crowded> set;
  std::set<Crowded, HashOrder> expected;
  auto const agree = [&](auto const& it, auto place) {
    // At the end of the expected set the iterator must be false; elsewhere both must show the same
    // key.
    return place == expected.end() ? !it : it && it->key() == *place;
  };
  auto it = set.begin();
  for (int step = 0; step < 20'000; ++step) {
    Crowded const key{static_cast<std::uint32_t>(random() % 300)};
    bool const filling = step / 2500 % 2 == 0; // the table grows, empties and grows again
    ASSERT_EQ(set.find(key) != nullptr, expected.contains(key)) << step;
    ASSERT_TRUE(agree(set.startAtHash(key), expected.lower_bound(key))) << step;
    // While filling, a new key is added and a known one is dropped about half the time. While
    // emptying, keys are only dropped.
    if (filling && expected.insert(key).second)
      set.add(key);
    else if ((!filling || random() % 2 == 0) && expected.erase(key) != 0)
      set.drop(key);
    ASSERT_EQ(set.size(), expected.size()) << step;

    // The entry under the iterator may have just been removed. Its key still serves to find the
    // successor, which must be worked out before the iterator moves.
    auto const next = it ? expected.upper_bound(it->key()) : expected.begin();
    it = it ? std::next(it) : set.begin();
    ASSERT_TRUE(agree(it, next)) << step;
  }
}

TEST(HashMap, KeepsApartKeysThatTheirOwnOrderCallsEquivalent) {
  L3::VrfName const a("v\0nmzwnn"sv);
  L3::VrfName const b("v\0unsryg"sv);
  // With equal hashes and an order that does not separate them, only a test for equality keeps the
  // two names apart.
  ASSERT_EQ(a.hash(), b.hash());
  Set<L3::VrfName> set;
  set.add(a);
  set.add(b);
  EXPECT_EQ(std::next(set.startAtHash(a))->key(), b);
}

TEST(HashMap, HoldsOneReferenceToEachEntryAndRemovesOnlyItsOwn) {
  auto const entry = makePtr<Vyx::MapEntry<std::uint32_t, int>>(1U, 0);
  {
    Set<std::uint32_t> owner;
    Set<std::uint32_t> other;
    owner.insert(*entry);
    other.add(1);
    EXPECT_RAISES(other.insert(*entry), Vyx::NameInUseException,
                  "the key is already in the collection");
    // The other map holds an entry with the same key but not this one, so nothing is removed and
    // its change count stays at 1.
    EXPECT_EQ(other.remove(entry.get()), nullptr);
    EXPECT_EQ(other.changeCount(), 1U);
    // One reference is the test's and one the owner's; the refused insertion kept none.
    EXPECT_EQ(entry->references(), 2U);
  }
  EXPECT_EQ(entry->references(), 1U);
}

TEST(HashMap, HasNoBucketsWhileItIsEmpty) {
  EXPECT_EQ(ALLOCATIONS(Set<std::uint32_t>().find(1)), 0U);
  Set<std::uint32_t> set;
  HeapUse const use = heapUseOf([&] {
    for (std::uint32_t key = 0; key < 100; ++key)
      set.add(key);
    // Each entry is removed while the loop stands on it, so the iterator has to survive that. The
    // set outlives the measurement, which means its buckets must be freed as soon as it is empty.
    for (auto const& entry : set)
      set.remove(entry.get());
  });
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(use.blocksKept, 0);
}

TEST(HashMap, ChainsStayShortAsItGrows) {
  // Static, because a local struct cannot use an automatic variable of the function around it.
  static std::size_t comparisons = 0;
  struct Counting : Vyx::String8 {
    bool operator==(Counting const& other) const { return ++comparisons, view() == other.view(); }
  };
  Set<Counting> set;
  for (int user = 0; user < 50'000; ++user)
    set.add({"user" + std::to_string(user)});
  for (auto const& entry : set)
    ASSERT_EQ(set.find(entry->key()), entry.get());
  // The count also includes comparisons made while inserting, so both phases together must average
  // below two for each key.
  EXPECT_LT(comparisons, 2U * 50'000);
}

} // namespace

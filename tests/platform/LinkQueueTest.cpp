/*
 * Runs the same random inserts, removals, searches and steps on a link queue and a std::map and
 * compares the two after each step. One iterator lives across all the changes, so it may stand on
 * an entry that has since been removed or replaced. A second test covers the end of the index
 * range.
 */
#include "tests/support/Raises.h"

#include <Vyx.h>

#include <map>
#include <random>

namespace {

using Entry = Vyx::QueueEntry<std::uint32_t, int>;
using Queue = Vyx::LinkQueue<Entry, std::uint32_t, int>;

// The queue remembers where its last search ended, so searches and changes are mixed at random.
TEST(LinkQueue, BehavesLikeAnOrderedMapAndItsIteratorsResume) {
  std::mt19937 random(1);
  Queue queue;
  std::map<std::uint32_t, int> expected;
  auto const agree = [&](Queue::Iterator const& it, auto place) {
    return place == expected.end()
               ? !it
               : it && it->key() == place->first && it->value() == place->second;
  };
  Queue::Iterator it;
  for (int step = 0; step < 20'000; ++step) {
    auto const index = static_cast<std::uint32_t>(random() % 8);
    switch (random() % 4) {
    case 0:
      queue.insert(*Vyx::makePtr<Entry>(index, step));
      expected[index] = step;
      break;
    case 1:
      ASSERT_EQ(queue.remove(queue.find(index)) != nullptr, expected.erase(index) != 0);
      break;
    case 2: ASSERT_TRUE(agree(queue.startAt(index), expected.lower_bound(index))) << step; break;
    default:
      // The place to expect is the first key above the iterator's own, even when that entry has
      // left the queue meanwhile.
      auto const next = it ? expected.upper_bound(it->key()) : expected.begin();
      it = it ? std::next(it) : queue.begin();
      ASSERT_TRUE(agree(it, next)) << step;
    }
    ASSERT_EQ(queue.size(), expected.size()) << step;
    ASSERT_EQ(queue.firstIndex(), expected.empty() ? queue.appendIndex() : expected.begin()->first);
    ASSERT_TRUE(expected.empty() || queue.appendIndex() > expected.rbegin()->first) << step;
  }
}

TEST(LinkQueue, AnIteratorOnTheHighestIndexDoesNotStartOver) {
  Queue queue;
  queue.insert(*Vyx::makePtr<Entry>(UINT32_MAX, 0));
  auto it = queue.begin();
  // A step that looked for UINT32_MAX + 1 would wrap to 0 and find this entry.
  queue.insert(*Vyx::makePtr<Entry>(0U, 0));
  EXPECT_FALSE(++it);
}

} // namespace

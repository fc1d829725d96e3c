/*
 * Exercises the member queue of a host group, whose members sit at ascending 32-bit indices that
 * may have gaps. The fixture gives each test a new group and a recorder that logs its
 * notifications. Tests fill the queue quietly through newMember, change it through the notifying
 * calls, then compare state(), the recorder's log and the version. The last tests push the next
 * index to the top of its range, where it wraps to 0.
 */
#include "tests/support/Raises.h"
#include "tests/support/Recorder.h"

namespace {

using namespace Aaa;

constexpr char const* full = "linkqueue index space full";

// Everything but the name is fixed, so the hostname alone tells members apart in state().
HostGroupMember server(char const* name) { return HostGroupMember(HostSpec(name, 49, 0, {})); }

struct MemberQueue : testing::Test {
  // Names follow the order of the list, not of the indices: {9, 4} puts "a" at 9 and "b" at 4.
  // Since newMember neither notifies nor counts a version, a test starts from an empty log and
  // version 0.
  void fill(std::initializer_list<std::uint32_t> indices) {
    char name[] = "a";
    for (std::uint32_t const index : indices) {
      group->newMember(index, server(name));
      ++name[0];
    }
  }
  /// The members, then the first and the next index.
  std::string state() const {
    Log log;
    for (auto const& entry : group->member())
      log.add(entry->key(), entry->value().hostname());
    log.add('[', group->memberMetadata().firstIndex(), ',', group->memberMetadata().nextIndex(),
            ')');
    return log.take();
  }

  Vyx::Ptr<HostGroup> const group = hostGroupFactory("group");
  // Must stay below group, because members are initialised in the order of their declaration.
  Vyx::Ptr<Recorder<HostGroup>> const recorder = record(group);
};

TEST_F(MemberQueue, DequeuedIndicesAreNotHandedOutAgain) {
  group->memberEnq(server("a"));
  group->memberEnq(server("b"));
  EXPECT_EQ(group->memberDeq(), server("a"));
  EXPECT_EQ(state(), "1b [1,2)");
  EXPECT_EQ(group->memberDeq(), server("b"));
  // An empty queue yields a default member, with no notification and no new version, hence 5
  // below: three appends and two removals.
  EXPECT_EQ(group->memberDeq(), HostGroupMember());
  group->memberEnq(server("c"));
  EXPECT_EQ(state(), "2c [2,3)");
  EXPECT_EQ(recorder->take(), "onMember(0) onMember(1) onMember(0) onMember(1) onMember(2)");
  EXPECT_EQ(group->version(), 5U);
}

TEST_F(MemberQueue, RemovingTheTailFreesItsIndexUnlessItIsAlone) {
  fill({2, 4, 6, 8});
  EXPECT_EQ(group->memberDel(5), HostGroupMember());
  EXPECT_EQ(group->memberDel(6), server("c"));
  EXPECT_EQ(state(), "2a 4b 8d [2,9)");
  // Index 8 is the tail, so the next index falls back to 5, one past the new tail 4. Removing 6
  // from the middle had left it at 9.
  group->memberDel(8);
  EXPECT_EQ(state(), "2a 4b [2,5)");
  group->memberDel(2);
  // Now 4 is alone, and taking it out leaves the next index at 5.
  group->memberDel(4);
  EXPECT_EQ(state(), "[5,5)");
  EXPECT_EQ(group->version(), 4U);
}

TEST_F(MemberQueue, AnExplicitIndexFindsItsPlace) {
  group->memberIs(5, server("a"));
  EXPECT_EQ(state(), "5a [5,6)");
  group->memberIs(1, server("b"));
  group->memberIs(3, server("c"));
  group->memberIs(3, server("d"));
  // Replaces the value at 5 without a notification, so the log below names 5 just once.
  group->newMember(5, server("e"));
  group->memberEnq(server("f"));
  EXPECT_EQ(state(), "1b 3d 5e 6f [1,7)");
  EXPECT_EQ(recorder->take(), "onMember(5) onMember(1) onMember(3) onMember(3) onMember(6)");
}

TEST_F(MemberQueue, AnEqualValueIsPassedOverOnlyBelowTheMemberCount) {
  fill({1, 2});
  // The queue holds two members. Index 1 is below 2, so the equal value is skipped; index 2 is
  // not, so an equal value there still counts as a change.
  group->memberIs(1, server("a"));
  group->memberIs(2, server("b"));
  group->memberIs(7, server("c"));
  EXPECT_EQ(recorder->take(), "onMember(2) onMember(7)");
  EXPECT_EQ(group->version(), 2U);
  EXPECT_EQ(group->readCount(), 2U) << "one for each index that was present";
}

TEST_F(MemberQueue, RemovesAllFromTheHeadAndByAnIteratorsIndex) {
  fill({9, 4, 7, 5});
  auto it = group->member().startAt(5);
  // The iterator was taken before the replacement, yet the removal goes by its index and returns
  // the new value.
  group->newMember(5, server("replacement"));
  EXPECT_EQ(group->memberDel(it), server("replacement"));
  group->memberDelAll();
  EXPECT_EQ(group->memberDel(++it), HostGroupMember());
  EXPECT_EQ(recorder->take(), "onMember(5) onMember(4) onMember(7) onMember(9)");
  EXPECT_EQ(state(), "[10,10)");
  EXPECT_EQ(group->version(), 4U);
}

TEST_F(MemberQueue, MetadataSetsTheNumberingButNeverBelowTheTail) {
  group->memberMetadataIs({7, 7});
  group->memberEnq(server("a"));
  group->memberMetadataIs({7, 20});
  group->memberEnq(server("b"));
  // A next index of 3 would lie below the tail at 20, so the numbering stays at 21.
  group->memberMetadataIs({7, 3});
  EXPECT_EQ(state(), "7a 20b [7,21)");
  group->memberDelAll();
  EXPECT_EQ(state(), "[21,21)");
}

TEST_F(MemberQueue, RemovalsGoByRealIndicesWhateverTheMetadataSays) {
  fill({3, 4, 5});
  group->memberMetadataIs({0, 6});
  EXPECT_EQ(group->memberDel(0), HostGroupMember());
  group->memberMetadataIs({4, 6});
  EXPECT_EQ(group->memberDel(4), server("b"));
  group->memberMetadataIs({5, 6});
  recorder->take();
  // The metadata names 5 as first, but the head is really at 3. Dequeuing takes that one and
  // brings the range back in line.
  EXPECT_EQ(group->memberDeq(), server("a"));
  EXPECT_EQ(recorder->take(), "onMember(3)");
  EXPECT_EQ(state(), "5c [5,6)");
}

TEST_F(MemberQueue, AnAppendMayNotReachTheFirstIndex) {
  // The next index is 4294967295. A member there would move it on to 0, which is the first index,
  // and the range would look empty.
  fill({0, 4294967294});
  EXPECT_RAISES(group->memberEnq(server("x")), Vyx::RangeException, full);
  EXPECT_RAISES(group->memberIs(4294967295, server("x")), Vyx::RangeException, full);
  EXPECT_EQ(state(), "0a 4294967294b [0,4294967295)");
  EXPECT_EQ(group->version(), 0U);
  EXPECT_EQ(recorder->take(), "");
}

TEST_F(MemberQueue, ARefusedAppendStillSettlesTheNextIndex) {
  fill({4294967294});
  group->memberMetadataIs({0, 0});
  EXPECT_RAISES(group->memberEnq(server("x")), Vyx::RangeException, full);
  // Had the refused append left the next index at 0, the emptied queue would not end at
  // 4294967295.
  group->memberDeq();
  EXPECT_EQ(state(), "[4294967295,4294967295)");
}

TEST_F(MemberQueue, NothingIsAppendedBehindTheHighestIndex) {
  fill({4294967294});
  // Allowed here, as the next index wraps to 0 while the first is 4294967294. From then on nothing
  // can follow the tail, even after 0 is filled from the front.
  group->memberEnq(server("b"));
  EXPECT_RAISES(group->memberEnq(server("x")), Vyx::RangeException, full);
  group->memberIs(0, server("c"));
  EXPECT_RAISES(group->memberEnq(server("x")), Vyx::RangeException, full);
  EXPECT_EQ(keysOf(group->member()), "0 4294967294 4294967295");

  group->memberDelAll();
  group->memberEnq(server("d"));
  EXPECT_EQ(state(), "0d [0,1)");
}

TEST(HostGroup, EndsWithoutAWordAboutItsMembers) {
  auto group = hostGroupFactory("group");
  group->memberEnq(server("a"));
  group->memberIs(7, server("b"));
  auto const recorder = record(group);
  // Drops the last reference: the recorder holds none, and the members go without an onMember.
  group = nullptr;
  EXPECT_EQ(recorder->take(), "onZeroReferences()");
}

} // namespace

// Transactions: what a commit removes, and what it leaves.
#include "tests/support/ScriptedPeer.h"

#include <gtest/gtest.h>

namespace {

using namespace Records;

/// Sends three members, and then a transaction that names only the first and the last.
template <class X>
void expectSweep(Mirror<X>& mirror, std::uint32_t id, List const& members, char const* removal) {
  mirror.receive(members);
  // Drops the notifications of the arrivals, so that the next check hears only the transaction.
  mirror.heard();
  // The begin marks the members present, and each one sent again loses its mark, so only
  // `members[1]` is still marked at the commit. Unchanged values raise no notification, and
  // nothing is removed before the commit.
  mirror.receive({beginMarker(3, id), members[0], members[2]});
  EXPECT_EQ(mirror.heard(), "");
  mirror.receive({commitMarker(3, id)});
  EXPECT_EQ(mirror.heard(), removal);
  EXPECT_EQ(mirror.sent(), List{});
  EXPECT_EQ(mirror.flowIns(), 0U);
}

Record method(int id, std::uint32_t index) { return {3, id, u32(index) + text("local")}; }

TEST(Sweep, RemovesTheValuesThatWereNotSentAgain) {
  Mirror<Aaa::AcctMethodList> list("exec");
  list.receive({method(260, 1)});
  expectSweep(list, 263, {method(263, 0), method(263, 1), method(263, 8)}, "onConsoleMethod(1)");
  EXPECT_EQ(list->defaultMethod().size(), 1U);

  Mirror<Aaa::SessionProperty> property("p");
  auto const attr = [](char const* key) { return Record{3, 258, text(key) + chunk("v")}; };
  expectSweep(property, 258, {attr("a"), attr("b"), attr("c")}, "onAttr(b)");

  Mirror<Aaa::HostGroup> group("servers");
  auto const member = [](std::uint32_t index) {
    return Record{3, 259, u32(index) + text("host") + u16(1) + u16(2) + text("")};
  };
  expectSweep(group, 259, {member(0), member(0xfffffffe), member(1)}, "onMember(4294967294)");
}

TEST(Sweep, RemovesTheChildrenAndIndexEntriesThatWereNotSentAgain) {
  Mirror<Aaa::Status> status("status");
  // The number serves as both the user id and the entity id, which lets the userid records below
  // refer to account b as `u64(7)` and be heard as `onUserid(7)`.
  auto const account = [](char const* name, std::uint32_t id) {
    return child(3, 258, text(name) + u32(id), id);
  };
  auto const pid = [](std::uint32_t number) { return Record{3, 262, u32(number) + u64(11)}; };
  expectSweep(status, 258, {account("a", 5), account("b", 7), account("c", 9)}, "onAccount(b)");
  expectSweep(status, 259, {{3, 259, u64(5)}, {3, 259, u64(7)}, {3, 259, u64(9)}}, "onUserid(7)");
  status.receive({child(3, 261, u32(1), 11)});
  expectSweep(status, 262, {pid(1), pid(2), pid(3)}, "onPidToSession(2)");
}

TEST(Sweep, AnAbortLeavesTheMarksAndEachPassReadsTwice) {
  Mirror<Aaa::AuthzMethodList> list("exec");
  list.receive({method(258, 0), method(258, 1)});
  list.heard();
  auto const readsOf = [&](Record const& record) {
    std::uint32_t const before = list->readCount();
    list.receive({record});
    return list->readCount() - before;
  };
  EXPECT_EQ(readsOf(beginMarker(3, 258)), 2U);
  EXPECT_EQ(readsOf(abortMarker(3, 258)), 2U);
  EXPECT_EQ(list.flowIns(), 0U);
  // Had the abort cleared the marks, the commit below would find nothing to remove. Sending 0
  // again clears its mark, so only 1 goes.
  EXPECT_EQ(readsOf(method(258, 0)), 0U);
  EXPECT_EQ(list.heard(), "");
  EXPECT_EQ(readsOf(commitMarker(3, 258)), 4U);
  EXPECT_EQ(list.heard(), "onMethod(1)");
}

TEST(Sweep, AnAbortDropsAPropertysHalfValue) {
  Mirror<Aaa::SessionProperty> property("p");
  property.receive({{3, 258, text("k") + chunk("a", 1)}, abortMarker(3, 258)});
  EXPECT_EQ(property.flowIns(), 0U);
}

TEST(Sweep, ACommitAloneRemovesTheChildrenThatThePeerNeverNamed) {
  auto const stale = Vyx::makePtr<Aaa::Config>("aaa");
  // Set before the mirror exists, so no record from the peer has named it, and the commit removes
  // it with no begin before it.
  stale->authzMethodIs("stale");
  Mirror<Aaa::Config> config(stale);
  config.receive({child(3, 270, text("named"), 5), commitMarker(3, 270)});
  EXPECT_EQ(keysOf(config->authzMethod()), "named");
}

TEST(Sweep, ASingleChildIsSilencedButNeverRemoved) {
  Mirror<Aaa::Status> status("status");
  // The child is not sent again between the markers. It stays in place, but the value 1 set below
  // goes unsent, and is not made up for once the child is named again: only 2 is sent.
  status.receive({child(3, 263, "", 5), beginMarker(3, 263), commitMarker(3, 263)});
  ASSERT_TRUE(status->counters());
  status->counters()->acctErrorIs(1);
  EXPECT_EQ(status.sent(), List{});
  status.receive({child(3, 263, "", 5)});
  status->counters()->acctErrorIs(2);
  EXPECT_EQ(status.sent(), List{fixed(5, 265, u32(2))});
}

TEST(Sweep, TheSyncModeBracketsEveryCollectionInIdOrder) {
  Mirror<Aaa::Status> status("status");
  Record const kept = child(3, 261, u32(2), 9);
  status.receive({child(3, 258, text("ann") + u32(42), 5), child(3, 261, u32(1), 7), kept});
  status.receive({{3, 259, u64(5)}, {3, 262, u32(100) + u64(7)}, child(3, 263, "", 11)});
  status.heard();
  status.present(syncMode(3, 2)); // only a record from the reverse log opens or closes them
  status.receive({commitMarker(3, 258)});
  status.receive({syncMode(3, 2), kept});
  EXPECT_EQ(status.flowIns(), 0U);
  EXPECT_EQ(status.heard(), "");
  status.receive({syncMode(3, 1)});
  // Ids 258, 259, 261 and 262, in that order. Session 2 is missing because `kept` came again after
  // mode 2, and the single child under 263 is not removed.
  EXPECT_EQ(status.heard(), "onAccount(ann) onUserid(42) onSession(1) onPidToSession(100)");
  EXPECT_EQ(status.sent(), List{});
}

/// A list of the methods 0 and 1, with a notifiee whose exceptions leave `input()`.
struct SweepAndNotifiee : testing::Test {
  SweepAndNotifiee() {
    list.receive({method(258, 0), method(258, 1)});
    list.recorder->rethrows = true;
  }
  void expectNotifieeToRaiseIn(List const& records) {
    list.recorder->reaction = [] { throw std::logic_error("from the host"); };
    EXPECT_THROW(list.receive(records), std::logic_error);
    list.recorder->reaction = {};
  }
  void expectChangesToBeSent() {
    // A replica stays mute while it applies the peer's records. If an exception skipped the end of
    // that state, this local change would not be sent.
    list->methodIs(Aaa::MethodIndex(8), Aaa::AuthzMethod("local"));
    EXPECT_EQ(list.sent(), List{method(258, 8)});
  }

  Mirror<Aaa::AuthzMethodList> list{"exec"};
};

TEST_F(SweepAndNotifiee, AnExceptionFromTheSyncModeDoesNotMuteTheAdapter) {
  expectNotifieeToRaiseIn({syncMode(3, 2), syncMode(3, 1)});
  expectChangesToBeSent();
}

TEST_F(SweepAndNotifiee, AnExceptionEndsTheCommitAndLeavesTheOtherMarks) {
  expectNotifieeToRaiseIn({beginMarker(3, 258), commitMarker(3, 258)});
  EXPECT_EQ(list->method().size(), 1U);
  expectChangesToBeSent();
  // The exception left one of the two members, still marked. It goes now without a new begin,
  // while 8, set after the marking, stays.
  list.receive({commitMarker(3, 258)});
  EXPECT_EQ(keysOf(list->method()), "8");
}

TEST_F(SweepAndNotifiee, AnExceptionDoesNotCostTheMemberThatWasSent) {
  // The value changes from local to none, so the notifiee throws while 1 is being applied. Its
  // mark must be gone even so, or the commit would remove it along with 0.
  expectNotifieeToRaiseIn({beginMarker(3, 258), {3, 258, u32(1) + text("none")}});
  list.receive({commitMarker(3, 258)});
  EXPECT_EQ(keysOf(list->method()), "1");
}

TEST(Sweep, EndsEvenIfANotifieePutsBackWhatItRemoves) {
  auto const stale = Vyx::makePtr<Aaa::Config>("aaa");
  stale->hostgroupIs("g");
  Mirror<Aaa::Config> config(stale);
  // Runs inside the removal of g and adds it again, so a sweep that repeated until the collection
  // was empty would not end.
  config.recorder->reaction = [&] { config->hostgroupIs("g"); };
  config.receive({syncMode(3, 1)});
  EXPECT_TRUE(config.link.synced("3"));
}

} // namespace

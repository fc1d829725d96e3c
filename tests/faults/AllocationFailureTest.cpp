// A live link on which one allocation fails, at each point of a script in turn. Afterwards either
// the replica catches up over the same link, or the link is closed and a new one converges.
#include "tests/faults/FailingAllocator.h"
#include "tests/faults/Host.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"
#include "tests/support/Framework.h"
#include "tests/support/Recorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using Aaa::SessionId;
using Vyx::Ptr;
using Link = Vyx::NboAttrLog::Link;

/// Hears the replica's next session id, as a host that acts on it would.
struct Watcher : Aaa::Status::Notifiee {
  void onNextSessionId() override { reaction(); }
  std::function<void()> reaction;
};

/// A status with an account and a session, published read-only and mirrored; another that is
/// published writable, which the standby changes too; and one that the standby publishes, and
/// changes from inside `input()`.
struct Fixture {
  Fixture() {
    source->accountIs("root", Aaa::UserId(0));
    source->sessionIs(SessionId(1))->ttyIs("console");
    shared->sessionIs(SessionId(2))->ttyIs("vty0");
    watcher->isWeakReferenceIs(true);
    watcher->isRegisteredNotifieeIs(true);
    watcher->notifierIs(replica);
    watcher->reaction = [this] {
      back->countersIs()->authzAllowedIs(replica->nextSessionId().value());
    };
  }
  ~Fixture() { watcher->notifierIs(nullptr); }

  Ptr<Aaa::Session> session(std::uint32_t id) const { return source->session(SessionId(id)); }

  void script(Host& host, Connection& links) {
    Link& active = links.active;
    Link& standby = links.standby;
    using Access = Link::Access;
    auto const inSession = [&](std::uint32_t id, auto const& change) {
      host.call([&] {
        if (Ptr<Aaa::Session> const each = session(id))
          change(*each);
      });
    };
    host.insist([&] { active.publish("status", source, Access::readOnly); });
    host.insist([&] { standby.mirror("status", replica); });
    host.insist([&] { active.publish("shared", shared, Access::readWrite); });
    host.insist([&] { standby.mirror("shared", sharedReplica); });
    host.insist([&] { standby.publish("back", back, Access::readOnly); });
    host.insist([&] { active.mirror("back", backReplica); });
    host.carry(standby, active);
    // The first transfer is owed, so these wait for its steps.
    host.call([&] { source->accountIs("ann", Aaa::UserId(42)); });
    host.carry(active, standby, 64);
    host.call([&] { source->sessionIs(SessionId(7)); });
    inSession(7, [&](Aaa::Session& each) { each.accountIs(source->account("ann")); });
    inSession(7, [](Aaa::Session& each) { each.ttyIs("tty1"); });
    host.call([&] { source->countersIs()->authnSuccessIs(3); });
    host.carry(active, standby, 1000);
    host.carry(standby, active);
    host.carry(active, standby);
    // Synchronised: each change is written at once, or waits as the buffer demands.
    inSession(7, [](Aaa::Session& each) { each.propertyIs("exec")->attrIs("priv-lvl", "15"); });
    host.call([&] { source->pidToSessionIs(100, session(7)); });
    host.call([&] { source->useridIs(source->account("ann")); });
    inSession(7, [](Aaa::Session& each) { each.stateIs(Aaa::established); });
    inSession(7, [](Aaa::Session& each) { each.remoteHostIs("10.0.0.1"); });
    host.call([&] { source->nextSessionIdIs(SessionId(8)); });
    // The standby announces a child of its own.
    host.call([&] { sharedReplica->sessionIs(SessionId(3))->ttyIs("vty5"); });
    host.carry(standby, active);
    host.carry(active, standby, 7);
    host.call([&] { source->accountIs("bob", Aaa::UserId(43)); });
    host.carry(active, standby, 300);
    host.carry(active, standby);
    host.insist([&] { standby.unmount("status"); });
    host.carry(standby, active);
    host.carry(active, standby);
    // What changes while nothing is mounted arrives with the next first transfer.
    host.call([&] { source->countersIs()->authnFailIs(2); });
    host.call([&] { source->sessionIs(SessionId(9))->serviceIs("ssh"); });
    host.insist([&] { standby.mirror("status", replica); });
    host.carry(standby, active);
    host.carry(active, standby, 50);
    host.carry(active, standby);
    host.carry(standby, active);
    host.drain(links);
    // Synchronised again. A long text fills the buffer, so each change after it opens a flow-out.
    inSession(9, [](Aaa::Session& each) { each.remoteUserIs(std::string(40000, 'u')); });
    host.call([&] {
      if (Ptr<Aaa::Account> const ann = source->account("ann"))
        ann->authenMethodIs("local");
    });
    inSession(7, [](Aaa::Session& each) { each.sessionPidIs(77); });
    host.call([&] { source->countersIs()->acctSuccessIs(1); });
    inSession(9, [](Aaa::Session& each) { each.ttyIs("vty3"); });
    host.call([&] { source->sessionIs(SessionId(11))->ttyIs("vty4"); });
    inSession(7, [](Aaa::Session& each) { each.propertyIs("exec")->attrIs("idle", "60"); });
    host.call([&] { source->accountDel("root"); });
    // So many come and go that the accounts are owed whole.
    for (std::uint32_t guest = 0; guest < 70; ++guest) {
      std::string const name = "guest" + std::to_string(guest);
      host.call([&] { source->accountIs(name, Aaa::UserId(1000 + guest)); });
      host.call([&] { source->accountDel(name); });
    }
    host.call([&] { sharedReplica->sessionDel(SessionId(2)); });
    host.carry(standby, active);
    host.carry(active, standby, 100);
    host.call([&] { source->countersIs()->authnSuccessIs(4); });
    host.call([&] { source->reloadStatusAcctGeneratedIs(true); });
    host.call([&] { source->sessionDel(SessionId(1)); });
    host.call([&] { source->nextSessionIdIs(SessionId(12)); });
    host.carry(active, standby, 500);
  }

  Ptr<Aaa::Status> source = Vyx::makePtr<Aaa::Status>("status");
  Ptr<Aaa::Status> replica = Vyx::makePtr<Aaa::Status>("status");
  Ptr<Aaa::Status> shared = Vyx::makePtr<Aaa::Status>("shared");
  Ptr<Aaa::Status> sharedReplica = Vyx::makePtr<Aaa::Status>("shared");
  Ptr<Aaa::Status> back = Vyx::makePtr<Aaa::Status>("back");
  Ptr<Aaa::Status> backReplica = Vyx::makePtr<Aaa::Status>("back");
  Ptr<Watcher> watcher = Vyx::makePtr<Watcher>();
};

struct Outcome {
  std::size_t allocations = 0;
  bool failed = false;
  bool closed = false;
  std::string difference;
};

/// Runs the script with the `nth` allocation failing, then lets the hosts catch up: over the same
/// link if it is open, or else over a new one, as a host reconnects.
Outcome runFailing(std::size_t nth) {
  Fixture fixture;
  Host host;
  Outcome outcome;
  auto links = std::make_optional<Connection>(Connection::smallestBuffer);
  FailingAllocator::failNth(nth);
  fixture.script(host, *links);
  outcome.allocations = FailingAllocator::counted();
  outcome.failed = FailingAllocator::hasFailed();
  FailingAllocator::failNth(0);
  outcome.closed = links->active.closed() || links->standby.closed();
  if (outcome.closed) {
    links.emplace(Connection::smallestBuffer);
    host.call([&] { links->active.publish("status", fixture.source, Link::Access::readOnly); });
    host.call([&] { links->standby.mirror("status", fixture.replica); });
    host.call([&] { links->active.publish("shared", fixture.shared, Link::Access::readWrite); });
    host.call([&] { links->standby.mirror("shared", fixture.sharedReplica); });
    host.call([&] { links->standby.publish("back", fixture.back, Link::Access::readOnly); });
    host.call([&] { links->active.mirror("back", fixture.backReplica); });
  }
  if (!host.drain(*links) || !links->standby.synced("status") || !links->standby.synced("shared") ||
      !links->active.synced("back"))
    outcome.difference = "did not settle";
  else
    outcome.difference = difference(fixture.source, fixture.replica) +
                         difference(fixture.shared, fixture.sharedReplica) +
                         difference(fixture.back, fixture.backReplica);
  return outcome;
}

TEST(AllocationFailure, NeverLeavesAnOpenLinkWithALostChange) {
  Outcome const clean = runFailing(0);
  ASSERT_EQ(clean.difference, "");
  ASSERT_FALSE(clean.closed);
  ASSERT_GT(clean.allocations, 50U);
  std::vector<std::size_t> diverged;
  for (std::size_t nth = 1; nth <= clean.allocations; ++nth) {
    Outcome const outcome = runFailing(nth);
    ASSERT_TRUE(outcome.failed) << "allocation " << nth;
    if (!outcome.difference.empty()) {
      diverged.push_back(nth);
      ADD_FAILURE() << "allocation " << nth << (outcome.closed ? ", closed: " : ", open: ")
                    << outcome.difference;
    }
  }
  EXPECT_EQ(diverged.size(), 0U) << "of " << clean.allocations;
}

/// A synchronised link, on which the next change fails at its first allocation.
struct FirstAllocationFails : testing::Test, Fixture {
  FirstAllocationFails() { links.replicate(source, replica); }

  void expectTheChangeToCloseTheLink() {
    Host host;
    FailingAllocator::failNth(1);
    host.call([&] { source->nextSessionIdIs(SessionId(12)); });
    FailingAllocator::failNth(0);
    EXPECT_EQ(host.raised(), 1U);
    EXPECT_TRUE(links.active.closed());
    EXPECT_EQ(source->nextSessionId(), SessionId(12));
  }

  Connection links{Connection::smallestBuffer};
};

TEST_F(FirstAllocationFails, WhenAChangeMustWaitForAFlowOut) {
  session(1)->remoteUserIs(std::string(40000, 'u'));
  links.active.output(); // the text fills the buffer
  expectTheChangeToCloseTheLink();
}

TEST_F(FirstAllocationFails, WhenTheNotifieesAreTooManyForTheSnapshot) {
  std::vector<Ptr<Recorder<Aaa::Status>>> observers(8);
  for (Ptr<Recorder<Aaa::Status>>& each : observers)
    each = record(source);
  expectTheChangeToCloseTheLink();
}

TEST(AllocationFailure, ClosesEveryLinkWhenTheyAreTooManyForTheSnapshot) {
  Fixture fixture;
  std::vector<std::unique_ptr<Connection>> links(9);
  for (std::unique_ptr<Connection>& each : links) {
    each = std::make_unique<Connection>(Connection::smallestBuffer);
    each->replicate(fixture.source, Vyx::makePtr<Aaa::Status>("status"));
  }
  Host host;
  FailingAllocator::failNth(1);
  host.call([&] { fixture.source->nextSessionIdIs(SessionId(12)); });
  FailingAllocator::failNth(0);
  EXPECT_EQ(host.raised(), 1U);
  for (std::size_t each = 0; each < links.size(); ++each)
    EXPECT_TRUE(links[each]->active.closed()) << each;
}

/// A status whose many sessions the standby has, and whose deletions were never carried: each
/// leaves an end notice, which is written whatever the room. They stop just after the buffer of the
/// smallest size (0x10000 + 0x8000 + 2 * 0x20000 bytes) has less than a whole record to spare, so
/// that the next record makes it grow.
struct UncarriedNotices : testing::Test {
  static constexpr std::size_t tightBytes = 0x58000 - 0x20000;

  UncarriedNotices() {
    for (std::uint32_t id = 1; id <= 8000; ++id)
      crowd->sessionIs(SessionId(id));
    links->replicate(crowd, crowdReplica, Link::Access::readOnly, "crowd");
  }

  void deleteUntilTight() {
    for (std::uint32_t id = 1; links->active.demuxer().out()->pending().size() <= tightBytes; ++id)
      ASSERT_TRUE(crowd->sessionDel(SessionId(id))) << "too few sessions";
  }

  /// Runs the call with its first allocation failing, and expects the link to close.
  void expectAFailureToClose(std::function<void()> const& call) {
    Host host;
    FailingAllocator::failNth(1);
    host.call(call);
    EXPECT_TRUE(FailingAllocator::hasFailed());
    FailingAllocator::failNth(0);
    EXPECT_EQ(host.raised(), 1U);
    EXPECT_TRUE(links->active.closed());
    EXPECT_EQ(links->active.demuxer().reactorCount(), 0U);
  }

  /// The host drops the connection, and a new one converges, `also` included.
  void expectANewLinkToConverge(Ptr<Aaa::Status> const& also = {}) {
    links.emplace(Connection::smallestBuffer);
    links->replicate(crowd, crowdReplica, Link::Access::readOnly, "crowd");
    EXPECT_TRUE(links->standby.synced("crowd"));
    EXPECT_EQ(difference(crowd, crowdReplica), "");
    if (also) {
      auto const replica = Vyx::makePtr<Aaa::Status>(also->name());
      links->replicate(also, replica, Link::Access::readOnly, "also");
      EXPECT_TRUE(links->standby.synced("also"));
      EXPECT_EQ(difference(also, replica), "");
    }
  }

  Ptr<Aaa::Status> crowd = Vyx::makePtr<Aaa::Status>("crowd");
  Ptr<Aaa::Status> crowdReplica = Vyx::makePtr<Aaa::Status>("crowd");
  std::optional<Connection> links{std::in_place, Connection::smallestBuffer};
};

TEST_F(UncarriedNotices, AWithdrawalThatCannotGrowTheBufferClosesTheLink) {
  deleteUntilTight();
  expectAFailureToClose([&] { links->active.unmount("crowd"); });
  EXPECT_FALSE(links->active.synced("crowd"));
  expectANewLinkToConverge();
}

TEST_F(UncarriedNotices, AClosingSyncModeThatCannotGrowTheBufferClosesTheLink) {
  // A first transfer whose last open flow-out, that of a long text, ends with its session.
  auto const late = Vyx::makePtr<Aaa::Status>("late");
  late->sessionIs(SessionId(1))->remoteUserIs(std::string(40000, 'u'));
  late->sessionIs(SessionId(2));
  links->active.publish("late", late, Link::Access::readOnly);
  links->standby.mirror("late", Vyx::makePtr<Aaa::Status>("late"));
  Connection::carry(links->standby, links->active);
  Connection::carry(links->active, links->standby);
  ASSERT_EQ(links->active.demuxer().flowOuts(Vyx::frameworkKey()).size(), 1U);
  late->sessionDel(SessionId(1));
  ASSERT_EQ(links->active.demuxer().flowOuts(Vyx::frameworkKey()).size(), 0U);
  ASSERT_FALSE(links->active.synced("late"));
  deleteUntilTight();
  expectAFailureToClose([&] { links->active.output(); });
  expectANewLinkToConverge(late);
}

} // namespace

namespace {

TEST(AllocationFailure, SentBytesLeaveOnceEvenIfTheBufferCannotShrink) {
  using namespace Vyx::NboAttrLog;
  auto const out = Vyx::makePtr<Out>(Out::smallestBufferBytes);
  // A burst of notices, which are written whatever the room, makes the buffer grow.
  for (std::uint64_t id = 3; id < 40'000; id += 2)
    writeRecord(out, {linkAddress, LinkRecordId::entityEnded}, Vyx::EntityId(id));
  std::size_t const burst = out->pending().size();
  ASSERT_GT(burst, 400'000U);
  Host host;
  FailingAllocator::failNth(1);
  host.call([&] { out->consume(burst); });
  FailingAllocator::failNth(0);
  EXPECT_EQ(host.raised(), 0U);
  EXPECT_EQ(out->pending().size(), 0U);
  writeRecord(out, {linkAddress, LinkRecordId::entityEnded}, Vyx::EntityId(3));
  EXPECT_EQ(out->pending().size(), 36U);
}

} // namespace

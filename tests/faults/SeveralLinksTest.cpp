// One entity on several links, in a fan and along a chain, with one allocation failing at each
// point of a change, and of the carrying that follows it, in turn. Whichever link runs out of
// memory closes, and the change raises std::bad_alloc; every other link must have heard of the
// change, or be closed too.
#include "tests/faults/FailingAllocator.h"
#include "tests/faults/Host.h"
#include "tests/support/Comparison.h"
#include "tests/support/Framework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

using Aaa::SessionId;
using Vyx::Ptr;
using Link = Vyx::NboAttrLog::Link;
using Status = Ptr<Aaa::Status>;

Status status() {
  Status made = Vyx::makePtr<Aaa::Status>("status");
  made->sessionIs(SessionId(1))->ttyIs("console");
  return made;
}

/// Links, each with the root that it publishes and the replica that it mirrors into.
struct Network {
  struct Hop {
    std::unique_ptr<Connection> links = std::make_unique<Connection>(Connection::smallestBuffer);
    Status published;
    Status replica;
    /// A host's handler has let the link go, so it is no longer carried nor compared.
    bool released = false;
  };

  /// Answers the replica.
  Status addHop(Status const& published, Link::Access access, Status const& replica = status()) {
    Hop& hop = hops.emplace_back(Hop{.published = published, .replica = replica});
    hop.links->replicate(published, hop.replica, access);
    return hop.replica;
  }
  static bool isOpen(Hop const& hop) {
    return !hop.released && !hop.links->active.closed() && !hop.links->standby.closed();
  }
  /// Carries over the open links until none moves a byte, the first ones first.
  void settle(Host& host) {
    for (int round = 0; round < 4; ++round)
      for (Hop& hop : hops)
        if (isOpen(hop))
          host.drain(*hop.links);
  }
  /// The first difference that an open link leaves.
  std::string difference() const {
    for (std::size_t each = 0; each < hops.size(); ++each) {
      Hop const& hop = hops[each];
      if (!isOpen(hop))
        continue;
      if (std::string const found = ::difference(hop.published, hop.replica); !found.empty())
        return "link " + std::to_string(each) + " is open, " + found;
      std::size_t const sent = hop.links->active.demuxer().reactorCount();
      std::size_t const received = hop.links->standby.demuxer().reactorCount();
      if (sent != received)
        return "link " + std::to_string(each) + " is open, with " + std::to_string(sent) +
               " adapters at one end and " + std::to_string(received) + " at the other";
    }
    return "";
  }

  /// Binds the adapters that a layout chose to no entity, which closes their links.
  void unbind() {
    for (auto const& each : unbound)
      each.first->notifierIs(nullptr);
  }
  void bindAgain() {
    for (auto const& [adapter, entity] : unbound)
      adapter->notifierIs(entity);
  }
  /// A link whose adapter was unbound must be closed at that end.
  std::string unboundLinkLeftOpen() const {
    for (auto const& each : unbound)
      if (AnyAdapter::of(each.first)->nboAttrLogOut())
        return "an unbound adapter's link is open";
    return "";
  }

  std::vector<Hop> hops;
  std::vector<std::pair<Ptr<Vyx::Entity::VyxNboAttrLogSa>, Status>> unbound;
  std::vector<Ptr<Vyx::PtrInterface>> handlers;
};

/// How the entities are tied together. Answers the entity that the change is made to.
using Layout = std::function<Status(Network&, Status const& source)>;

Status fan(Network& network, Status const& source, std::size_t links) {
  for (std::size_t each = 0; each < links; ++each)
    network.addHop(source, Link::Access::readOnly);
  return source;
}

/// The source feeds a standby, which feeds another: the change reaches the second link from
/// inside the first one's `input()`.
Status chain(Network& network, Status const& source) {
  network.addHop(network.addHop(source, Link::Access::readOnly), Link::Access::readOnly);
  return source;
}

/// As `chain`, but the standby passed its replica on before it mirrored the source, as after a
/// reconnection: the link from the source then hears of each change first.
Status reconnectedChain(Network& network, Status const& source) {
  Status const standby = status();
  network.addHop(standby, Link::Access::readOnly);
  network.addHop(source, Link::Access::readOnly, standby);
  std::swap(network.hops.front(), network.hops.back()); // carried from the source down
  return source;
}

/// As `chain`, but the source is writable and the change is made at the standby, which passes it
/// back to the source and on to the third end.
Status writableChain(Network& network, Status const& source) {
  Status standby = network.addHop(source, Link::Access::readWrite);
  network.addHop(standby, Link::Access::readOnly);
  return standby;
}

/// As `chain`, but the standby's adapter on the first link is bound to no entity before the change,
/// while allocations fail, and bound again after it. That closes the first link, whatever fails.
Status chainWithAnUnboundStandby(Network& network, Status const& source) {
  chain(network, source);
  Network::Hop& first = network.hops.front();
  network.unbound.emplace_back(first.replica->vyxNboAttrLogSa(first.links->standby.demuxer().out()),
                               first.replica);
  return source;
}

/// As `writableChain`, and the third end's adapter of the session on the second link is bound to no
/// entity before the change, and bound again after it.
Status writableChainWithAnUnboundThirdEnd(Network& network, Status const& source) {
  Status standby = writableChain(network, source);
  Network::Hop& second = network.hops.back();
  Ptr<Aaa::Session> const session = second.replica->session(SessionId(1));
  network.unbound.emplace_back(session->vyxNboAttrLogSa(second.links->standby.demuxer().out()),
                               second.replica);
  return standby;
}

/// Runs `reaction` once its session has lost its last reference.
struct Farewell : Aaa::Session::Notifiee {
  void onZeroReferences() override { reaction(); }
  std::function<void()> reaction;
};

/// What a host's handler does to a link.
using Release = void (*)(Network::Hop&);
void destroy(Network::Hop& hop) {
  hop.released = true;
  hop.links = nullptr;
}
void unmount(Network::Hop& hop) {
  hop.released = true;
  hop.links->active.unmount("root");
}

/// Three links publish the source, the last of them writable. Its standby has made a session,
/// which the source's host has since deleted: only the copy's adapter on the writable link keeps it
/// alive, so that it ends when that link closes. The host's handler then lets the second link go,
/// while the first must still hear of the change.
Status fanWithAHandlerThatReleases(Network& network, Status const& source, Release release) {
  network.addHop(source, Link::Access::readOnly);
  network.addHop(source, Link::Access::readOnly);
  Status const standby = network.addHop(source, Link::Access::readWrite);
  standby->sessionIs(SessionId(9));
  Connection& writable = *network.hops.back().links;
  Connection::carry(writable.standby, writable.active);
  auto const farewell = Vyx::makePtr<Farewell>();
  farewell->reaction = [&network, release] {
    if (!network.hops[1].released)
      release(network.hops[1]);
  };
  farewell->isWeakReferenceIs(true);
  farewell->isRegisteredNotifieeIs(true);
  farewell->notifierIs(source->sessionDel(SessionId(9)));
  network.handlers.emplace_back(farewell);
  return source;
}

struct Case {
  char const* name;
  Layout layout;
  std::function<void(Aaa::Status&)> change;
};

void newSession(Aaa::Status& status) { status.sessionIs(SessionId(5))->ttyIs("vty1"); }
void newProperty(Aaa::Status& status) {
  status.session(SessionId(1))->propertyIs("exec")->attrIs("priv-lvl", "15");
}
void newAccount(Aaa::Status& status) { status.accountIs("ann", Aaa::UserId(42)); }
void propertyMadeAndRemoved(Aaa::Status& status) {
  auto const session = status.session(SessionId(1));
  session->propertyIs("tmp")->attrIs("k", "v");
  session->propertyDel("tmp");
}

struct Outcome {
  std::size_t allocations = 0;
  bool failed = false;
  /// Did an allocation fail in the change, and did the change raise std::bad_alloc?
  bool failedInChange = false;
  bool raisedBadAlloc = false;
  std::string difference;
};

/// Makes the change with the `nth` allocation failing and carries it down every link. With
/// `stalled`, a long text first fills each buffer, so that the change must wait for room.
Outcome runFailing(Case const& each, bool stalled, std::size_t nth) {
  Status const source = status();
  Network network;
  Status const origin = each.layout(network, source);
  Host host;
  if (stalled) {
    origin->session(SessionId(1))->remoteUserIs(std::string(40000, 'u'));
    for (Network::Hop& hop : network.hops) {
      hop.links->active.output(); // fills the buffer, which is not carried
      if (&hop != &network.hops.back())
        Connection::carry(hop.links->active, hop.links->standby);
    }
  }
  Outcome outcome;
  FailingAllocator::failNth(nth);
  host.call([&] { network.unbind(); });
  host.call([&] {
    try {
      each.change(*origin);
    } catch (std::bad_alloc const&) {
      outcome.raisedBadAlloc = true;
      throw;
    }
  });
  outcome.failedInChange = FailingAllocator::hasFailed();
  host.call([&] { network.bindAgain(); });
  for (Network::Hop& hop : network.hops) {
    if (hop.released)
      continue;
    host.carry(hop.links->standby, hop.links->active);
    host.carry(hop.links->active, hop.links->standby);
  }
  outcome.allocations = FailingAllocator::counted();
  outcome.failed = FailingAllocator::hasFailed();
  FailingAllocator::failNth(0);
  network.settle(host);
  outcome.difference = network.difference() + network.unboundLinkLeftOpen();
  return outcome;
}

void expectNoOpenLinkToMissTheChange(Case const& each, bool stalled) {
  SCOPED_TRACE(std::string(each.name) + (stalled ? ", stalled" : ""));
  Outcome const clean = runFailing(each, stalled, 0);
  ASSERT_EQ(clean.difference, "");
  ASSERT_GT(clean.allocations, 2U);
  std::size_t diverged = 0;
  for (std::size_t nth = 1; nth <= clean.allocations; ++nth) {
    Outcome const outcome = runFailing(each, stalled, nth);
    ASSERT_TRUE(outcome.failed) << "allocation " << nth;
    // The links behind the one that ran out of memory must not swallow the failure.
    EXPECT_EQ(outcome.raisedBadAlloc, outcome.failedInChange) << "allocation " << nth;
    if (!outcome.difference.empty()) {
      ++diverged;
      ADD_FAILURE() << "allocation " << nth << ": " << outcome.difference;
    }
  }
  EXPECT_EQ(diverged, 0U) << "of " << clean.allocations;
}

TEST(SeveralLinks, NoOpenLinkMissesAChangeThatRanOutOfMemory) {
  using namespace std::placeholders;
  Case const cases[] = {
      {"a new session on two links", std::bind(fan, _1, _2, 2), newSession},
      {"a new session on three links", std::bind(fan, _1, _2, 3), newSession},
      {"a new session on nine links", std::bind(fan, _1, _2, 9), newSession},
      {"a new property on two links", std::bind(fan, _1, _2, 2), newProperty},
      {"a new property on three links", std::bind(fan, _1, _2, 3), newProperty},
      {"a new property on nine links", std::bind(fan, _1, _2, 9), newProperty},
      {"a new account on three links", std::bind(fan, _1, _2, 3), newAccount},
      {"a new session along a chain", chain, newSession},
      {"a new property along a chain", chain, newProperty},
      {"a new session along a reconnected chain", reconnectedChain, newSession},
      {"a new property along a reconnected chain", reconnectedChain, newProperty},
      {"a new session along a chain, bound again", chainWithAnUnboundStandby, newSession},
      {"a new property along a chain, bound again", chainWithAnUnboundStandby, newProperty},
      {"a new session at a writable standby", writableChain, newSession},
      {"a new property at a writable standby", writableChain, newProperty},
      {"a property made and removed at a writable standby", writableChain, propertyMadeAndRemoved},
      {"a new property at a writable standby, the third end unbound",
       writableChainWithAnUnboundThirdEnd, newProperty},
      {"a property made and removed at a writable standby, the third end unbound",
       writableChainWithAnUnboundThirdEnd, propertyMadeAndRemoved},
      {"a new session on three links, one destroyed by a handler",
       std::bind(fanWithAHandlerThatReleases, _1, _2, destroy), newSession},
      {"a new session on three links, one unmounted by a handler",
       std::bind(fanWithAHandlerThatReleases, _1, _2, unmount), newSession},
  };
  for (Case const& each : cases)
    for (bool const stalled : {false, true})
      expectNoOpenLinkToMissTheChange(each, stalled);
}

/// Counts what it hears of the sessions, and allocates nothing meanwhile.
struct SessionCounter : Aaa::Status::Notifiee {
  void onSession() override { ++heard; }
  void onSession(SessionId) override { ++heard; }
  void onSessionvyxImmediate() override { ++heard; }
  int heard = 0;
};

// The links head the list, so a host's notifiee follows a link that runs out of memory, and may
// not hear of the change any more than after any other exception that leaves the setter.
TEST(SeveralLinks, TheHostsNotifieesDoNotHearAChangeThatRanOutOfMemoryAtALink) {
  std::size_t failedAtALink = 0;
  for (std::size_t nth = 1;; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    Status const source = status();
    Network network;
    fan(network, source, 3);
    auto const counter = Vyx::makePtr<SessionCounter>();
    counter->notifierIs(source);
    counter->isRegisteredNotifieeIs(true);
    Host host;
    FailingAllocator::failNth(nth);
    host.call([&] { source->sessionIs(SessionId(5)); });
    bool const failed = FailingAllocator::hasFailed();
    FailingAllocator::failNth(0);
    if (!failed) {
      EXPECT_EQ(counter->heard, 1);
      break;
    }
    EXPECT_EQ(host.raised(), 1U);
    EXPECT_EQ(counter->heard, 0);
    failedAtALink +=
        std::any_of(network.hops.begin(), network.hops.end(),
                    [](Network::Hop const& hop) { return hop.links->active.closed(); });
  }
  EXPECT_GT(failedAtALink, 0U) << "memory never ran out at a link";
}

/// What the host at the middle of a read-only chain hears when it adds an account there, with the
/// `nth` allocation failing; and the first difference that an open link leaves afterwards.
using Heard = std::pair<std::string, std::string>;
Heard addAtAReadOnlyMiddle(bool stalled, std::size_t nth, std::size_t* allocations = nullptr) {
  Status const source = status();
  Network network;
  chain(network, source);
  Status const middle = network.hops.front().replica;
  if (stalled) {
    source->session(SessionId(1))->remoteUserIs(std::string(40000, 'u'));
    Connection::carry(network.hops.front().links->active, network.hops.front().links->standby);
    network.hops.back().links->active.output(); // fills the buffer onward, which is not carried
  }
  char const* heard = "nothing"; // no allocation, while they are counted
  FailingAllocator::failNth(nth);
  {
    FailingAllocator::Counting const counting;
    try {
      middle->accountIs("ann", Aaa::UserId(42));
    } catch (Vyx::ReadOnlyException const&) {
      heard = "ReadOnlyException";
    } catch (std::bad_alloc const&) {
      heard = "std::bad_alloc";
    }
  }
  bool const unfailed = nth != 0 && !FailingAllocator::hasFailed();
  if (allocations)
    *allocations = FailingAllocator::counted();
  FailingAllocator::failNth(0);
  Host host;
  network.settle(host);
  return {std::string(heard) + (unfailed ? ", though no allocation failed" : ""),
          network.difference()};
}

// The link from the source refuses the change, but the link onward, mounted later, hears of it
// first. When memory runs out there, only one failure can leave the setter: the refusing link must
// then close too, rather than stay open with an account that its source lacks.
TEST(SeveralLinks, AChangeThatAReadOnlyMiddleRefusesLeavesNoLinkOpenApart) {
  for (bool const stalled : {false, true}) {
    SCOPED_TRACE(stalled ? "stalled" : "carried");
    std::size_t allocations = 0;
    auto const clean = addAtAReadOnlyMiddle(stalled, 0, &allocations);
    EXPECT_EQ(clean.first, "ReadOnlyException");
    // The refused value stays, as after any exception from the setter, and was passed on.
    EXPECT_EQ(clean.second, "link 0 is open, /account: size");
    ASSERT_GT(allocations, 2U);
    for (std::size_t nth = 1; nth <= allocations; ++nth)
      EXPECT_EQ(addAtAReadOnlyMiddle(stalled, nth), Heard("std::bad_alloc", ""))
          << "allocation " << nth;
  }
}

} // namespace

// Things end at awkward moments, and nothing is left behind.
#include "tests/support/Allocations.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"
#include "tests/support/Framework.h"
#include "tests/support/Raises.h"
#include "tests/support/Reactor.h"
#include "tests/support/Recorder.h"

#include <functional>
#include <malloc.h>

namespace {

using Aaa::SessionId;
using Vyx::makePtr;
using Vyx::Ptr;
using Vyx::NboAttrLog::Link;

Ptr<Aaa::Session> logIn(Aaa::Status& status, std::uint32_t id) {
  Ptr<Aaa::Session> session = status.sessionIs(SessionId(id));
  session->accountIs(id % 4 == 0 ? makePtr<Aaa::Account>("guest", Aaa::UserId(id))
                                 : Ptr(status.accountIs("ann", Aaa::UserId(42))));
  session->propertyIs("p")->attrIs("role", "admin");
  status.pidToSessionIs(id, session);
  return session;
}

/// A first transfer onto a stale replica, in which every part can end on its own.
struct Hosts {
  Hosts() {
    for (std::uint32_t const id : {2U, 3U, 4U}) {
      logIn(*source, id)->ttyIs(std::string(id == 3 ? 40000 : 4, 't'));
      logIn(*replica, id + 2);
    }
    source->useridIs(source->account("ann"));
    source->countersIs();
    replica->accountDel("ann");
    replica->useridIs(replica->accountIs("ann", Aaa::UserId(41)));
    active->publish("root", source, Link::Access::readWrite);
    standby->mirror("root", replica);
  }

  /// Answers whether anything was carried. A closed link carries nothing: its host drops it.
  bool carry() {
    return active && standby && !standby->closed() &&
           Connection::carry(*standby, *active) + Connection::carry(*active, *standby) != 0;
  }
  void drain() {
    while (carry()) {
    }
  }

  static std::unique_ptr<Link> linkOn(Link::Side side) {
    return std::make_unique<Link>(Link::Options{.side = side, .bufferBytes = 0});
  }

  Ptr<Aaa::Status> source = makePtr<Aaa::Status>("status");
  Ptr<Aaa::Status> replica = makePtr<Aaa::Status>("status");
  std::unique_ptr<Link> active = linkOn(Link::Side::first);
  std::unique_ptr<Link> standby = linkOn(Link::Side::second);
};

using Action = void (*)(Hosts&);

TEST(Lifetime, ThePartsMayEndInAnyOrderAtAnyMoment) {
  static constexpr Action ends[] = {
      [](Hosts& hosts) { hosts.active = nullptr; },
      [](Hosts& hosts) { hosts.standby = nullptr; },
      [](Hosts& hosts) { std::exchange(hosts.source, nullptr)->sessionDelAll(); },
      [](Hosts& hosts) { hosts.replica = nullptr; },
  };
  std::array<std::size_t, 4> order = {0, 1, 2, 3};
  auto const run = [&](int rounds) {
    Hosts hosts;
    while (rounds > 0 && hosts.carry())
      --rounds;
    for (std::size_t const part : order) {
      ends[part](hosts);
      hosts.carry();
    }
    return rounds == 0;
  };
  run(100); // whatever is made once per process
  do {
    bool cutShort = true;
    for (int rounds = 0; cutShort; rounds += 3)
      EXPECT_EQ(heapUseOf([&] { cutShort = run(rounds); }).blocksKept, 0) << rounds;
  } while (std::next_permutation(order.begin(), order.end()));
}

/// Runs `action` inside each notification of the replica in turn, and then `check`.
void interfere(Action action, Action check) {
  for (int moment = 0, heard = 1; moment < heard; ++moment) {
    SCOPED_TRACE("notification " + std::to_string(moment));
    Hosts hosts;
    heard = 0;
    auto const reaction = [&] {
      if (heard++ == moment)
        action(hosts);
    };
    auto const root = record(hosts.replica);
    auto const session = record(hosts.replica->session(SessionId(4)));
    root->reaction = session->reaction = reaction;
    root->rethrows = session->rethrows = true;
    hosts.drain();
    ASSERT_GT(heard, 0);
    root->reaction = session->reaction = {};
    check(hosts);
  }
}

void expectConvergence(Hosts& hosts) {
  hosts.drain();
  EXPECT_TRUE(hosts.standby->synced("root"));
  EXPECT_EQ(difference(hosts.source, hosts.replica), "");
}

TEST(Lifetime, ANotifieeMayDestroyTheLink) {
  interfere([](Hosts& hosts) { hosts.standby = nullptr; },
            [](Hosts& hosts) {
              Connection().replicate(hosts.source, hosts.replica);
              EXPECT_EQ(difference(hosts.source, hosts.replica), "");
            });
}

TEST(Lifetime, ANotifieeMayUnmountAndMirrorAgain) {
  interfere(
      [](Hosts& hosts) {
        hosts.standby->unmount("root");
        hosts.standby->mirror("root", hosts.replica);
      },
      expectConvergence);
}

/// Binds the standby's adapter of `entity` to `elsewhere`, if the entity has one yet.
void rebind(Hosts& hosts, Vyx::Entity* entity, Ptr<Vyx::PtrInterface const> const& elsewhere) {
  Ptr<Vyx::Entity::VyxNboAttrLogSa> const adapter =
      entity ? entity->vyxNboAttrLogSa(hosts.standby->demuxer().out()) : nullptr;
  if (!adapter)
    return;
  adapter->notifierIs(elsewhere);
  EXPECT_TRUE(hosts.standby->closed());
}

/// A link that closed is replaced by a new pair.
void expectConvergenceOrANewPair(Hosts& hosts) {
  if (!hosts.standby->closed())
    return expectConvergence(hosts);
  Connection().replicate(hosts.source, hosts.replica);
  EXPECT_EQ(difference(hosts.source, hosts.replica), "");
}

TEST(Lifetime, ANotifieeMayBindALinksAdapterElsewhere) {
  interfere([](Hosts& hosts) { rebind(hosts, hosts.replica.get(), nullptr); },
            expectConvergenceOrANewPair);
  interfere(
      [](Hosts& hosts) {
        rebind(hosts, hosts.replica->session(SessionId(4)).get(),
               makePtr<Aaa::Session>(SessionId(4)));
      },
      expectConvergenceOrANewPair);
}

TEST(Lifetime, ANotifieeMayTakeTheOutputButNotGiveInput) {
  interfere(
      [](Hosts& hosts) {
        Connection::carry(*hosts.standby, *hosts.active);
        EXPECT_RAISES(hosts.standby->input({}), Vyx::InternalException,
                      "input is already being delivered");
      },
      expectConvergence);
}

TEST(Lifetime, ARemovedEntityStaysReplicatedForAsLongAsItLives) {
  Hosts hosts;
  hosts.drain();
  auto const copy = record(hosts.replica->session(SessionId(2)));
  hosts.source->sessionDel(SessionId(2))->ttyIs("still indexed");
  hosts.drain();
  EXPECT_EQ(copy->take(), "onTty()");
  hosts.source->pidToSessionDel(2);
  hosts.drain();
  EXPECT_EQ(copy->take(), "onZeroReferences() onProperty(p)");
}

/// Runs `reaction` once its session has lost its last reference.
struct Farewell : Aaa::Session::Notifiee {
  void onZeroReferences() override { reaction(); }
  std::function<void()> reaction;
};

// The mirror keeps its copy of a session until the publisher's notice of its end, and then lets
// go. What the host's hooks do to the link while the copy ends is the host's, though the library
// is unmounting an adapter just then.
TEST(Lifetime, WhatAHookDoesToALinkAsTheLinkLetsACopyGoIsTheHosts) {
  using Call = void (*)(Aaa::Session&, Ptr<Vyx::NboAttrLog::Out const> const&);
  static constexpr std::pair<char const*, Call> calls[] = {
      {"removing another session's adapter",
       [](Aaa::Session& other, Ptr<Vyx::NboAttrLog::Out const> const& out) {
         other.vyxNboAttrLogSaDel(out);
       }},
      {"unmounting another session's adapter",
       [](Aaa::Session& other, Ptr<Vyx::NboAttrLog::Out const> const& out) {
         other.vyxNboAttrLogSa(out)->doRemountSelf(nullptr);
       }},
  };
  for (auto const& [name, call] : calls) {
    SCOPED_TRACE(name);
    auto const source = makePtr<Aaa::Status>("status");
    auto const replica = makePtr<Aaa::Status>("status");
    source->sessionIs(SessionId(1));
    source->sessionIs(SessionId(2));
    Connection links;
    links.replicate(source, replica);
    Ptr<Aaa::Session> const other = replica->session(SessionId(2));
    auto const farewell = makePtr<Farewell>();
    farewell->reaction = [&, call = call] { call(*other, links.standby.demuxer().out()); };
    farewell->isWeakReferenceIs(true);
    farewell->isRegisteredNotifieeIs(true);
    farewell->notifierIs(replica->session(SessionId(1)));
    source->sessionDel(SessionId(1));
    source->session(SessionId(2))->ttyIs("vty2");
    while (!links.standby.closed() && Connection::carry(links.active, links.standby) != 0) {
    }
    EXPECT_TRUE(links.standby.closed());
    Connection again;
    again.replicate(source, replica);
    EXPECT_EQ(difference(source, replica), "");
  }
}

// The library's own unmount of one copy marks that copy alone: a hook that runs meanwhile and
// removes an adapter on another link is the host's, and closes that other link only.
TEST(Lifetime, AHookThatRemovesAnAdapterOnAnotherLinkClosesThatLinkAlone) {
  auto const source = makePtr<Aaa::Status>("status");
  auto const first = makePtr<Aaa::Status>("status");
  auto const second = makePtr<Aaa::Status>("status");
  source->sessionIs(SessionId(1));
  source->sessionIs(SessionId(2));
  Connection toFirst, toSecond;
  toFirst.replicate(source, first);
  toSecond.replicate(source, second);
  auto const farewell = makePtr<Farewell>();
  farewell->reaction = [&] {
    second->session(SessionId(2))->vyxNboAttrLogSaDel(toSecond.standby.demuxer().out());
  };
  farewell->isWeakReferenceIs(true);
  farewell->isRegisteredNotifieeIs(true);
  farewell->notifierIs(first->session(SessionId(1)));
  source->sessionDel(SessionId(1));
  source->session(SessionId(2))->ttyIs("vty2");
  toFirst.drain();
  EXPECT_EQ(first->session(SessionId(1)), nullptr);
  EXPECT_TRUE(toSecond.standby.closed());
  EXPECT_FALSE(toFirst.active.closed() || toFirst.standby.closed());
  source->sessionIs(SessionId(3));
  toFirst.drain();
  EXPECT_EQ(difference(source, first), "");

  Connection again;
  again.replicate(source, second);
  EXPECT_EQ(difference(source, second), "");
}

// The source still holds a session that it has removed, so its copy lives on at the mirror through
// the link alone, and ends as the link closes. Its hook then drops the connection, in the middle
// of whichever call of the host closed it.
TEST(Lifetime, AHookMayDropTheConnectionWhileAHostsCallClosesIt) {
  using Adapter = Vyx::Entity::VyxNboAttrLogSa;
  using Call = void (*)(Aaa::Status&, Adapter&);
  static constexpr std::pair<char const*, Call> calls[] = {
      {"binding it to none", [](Aaa::Status&, Adapter& adapter) { adapter.notifierIs(nullptr); }},
      {"binding its reactor to none",
       [](Aaa::Status& root, Adapter& adapter) { reactorOf(root, adapter).notifierIs(nullptr); }},
      {"unregistering its reactor",
       [](Aaa::Status& root, Adapter& adapter) {
         reactorOf(root, adapter).isRegisteredNotifieeIs(false);
       }},
      {"making it a zombie",
       [](Aaa::Status&, Adapter& adapter) { adapter.vyxDoZombieReactors(true); }},
      {"removing it",
       [](Aaa::Status& root, Adapter& adapter) {
         root.vyxNboAttrLogSaDel(AnyAdapter::of(adapter).nboAttrLogOut());
       }},
      {"unmounting it", [](Aaa::Status&, Adapter& adapter) { adapter.doRemountSelf(nullptr); }},
  };
  for (auto const& [name, call] : calls) {
    SCOPED_TRACE(name);
    auto const source = makePtr<Aaa::Status>("status");
    auto const replica = makePtr<Aaa::Status>("status");
    Ptr<Aaa::Session> const held = source->sessionIs(SessionId(1));
    auto links = std::make_unique<Connection>();
    links->replicate(source, replica);
    auto const farewell = makePtr<Farewell>();
    farewell->reaction = [&links] { links = nullptr; };
    farewell->isWeakReferenceIs(true);
    farewell->isRegisteredNotifieeIs(true);
    farewell->notifierIs(replica->session(SessionId(1)));
    source->sessionDel(SessionId(1));
    links->drain();
    ASSERT_EQ(replica->session(SessionId(1)), nullptr);
    ASSERT_NE(farewell->notifier(), nullptr);

    Ptr<Adapter> const adapter = replica->vyxNboAttrLogSa(links->standby.demuxer().out());
    call(*replica, *adapter);
    EXPECT_EQ(links, nullptr);
    Connection again;
    again.replicate(source, replica);
    EXPECT_EQ(difference(source, replica), "");
  }
}

// A host may hold a link's reactor past its state adapter, which ends with the link. Bound then,
// the reactor goes where it is asked, as any notifiee does, and hears nothing, being unregistered.
TEST(Lifetime, AReactorWhoseStateAdapterHasGoneIsBoundAsAsked) {
  auto const source = makePtr<Aaa::Config>("aaa");
  auto const replica = makePtr<Aaa::Config>("aaa");
  auto const other = makePtr<Aaa::Config>("other");
  auto links = std::make_unique<Connection>();
  links->replicate(source, replica);
  Ptr<Vyx::Entity::NotifieeConst> const reactor =
      &reactorOf(*replica, *replica->vyxNboAttrLogSa(links->standby.demuxer().out()));
  links = nullptr;
  ASSERT_EQ(reactor->vyxRawReactor(), nullptr) << "the state adapter has gone";
  for (Ptr<Aaa::Config> const& target : {other, replica, Ptr<Aaa::Config>()}) {
    reactor->notifierIs(target);
    EXPECT_EQ(reactor->name(), target ? target->name() : Vyx::String8());
  }
  EXPECT_TRUE(replica->notifiees().empty());
  EXPECT_TRUE(other->notifiees().empty());
}

/// The number of adapters at each end, which must agree once the links are silent.
std::pair<std::size_t, std::size_t> adaptersOf(Connection const& links) {
  return {links.active.demuxer().reactorCount(), links.standby.demuxer().reactorCount()};
}

// A session that no status holds travels as an orphan, and its property as the orphan's child. The
// mirror lets go before any of it arrives, so it never learns to which mount the two belong. The
// property then leaves the session but lives on, out of reach of the session's end: the publisher
// must tell the mirror of its end too when the mount closes.
TEST(Lifetime, WhatAnOrphanAnnouncedEndsAtBothEndsThoughTheMirrorLetGoFirst) {
  auto const source = makePtr<Aaa::Status>("status");
  auto const held = makePtr<Aaa::Session>(SessionId(7));
  Ptr<Aaa::SessionProperty> const property = held->propertyIs("p");
  source->pidToSessionIs(7, held);
  Connection links;
  links.active.publish("root", source, Link::Access::readWrite);
  links.standby.mirror("root", makePtr<Aaa::Status>("status"));
  Connection::carry(links.standby, links.active);
  links.active.output(); // the grant and the first copy wait on the wire
  links.standby.unmount("root");
  held->propertyDel("p");
  links.drain();
  EXPECT_EQ(adaptersOf(links), std::pair(std::size_t{0}, std::size_t{0}));
}

/// The standby names a new account from a session that the active end has just deleted, and then
/// from a session of the second root. The active end files the orphan under the second root, the
/// standby under the first. Then the second root closes, and the active end keeps its copy.
struct AnOrphanFiledApart {
  AnOrphanFiledApart() {
    first->sessionIs(SessionId(1));
    second->sessionIs(SessionId(2));
    links.active.publish("first", first, Link::Access::readWrite);
    links.active.publish("second", second, Link::Access::readWrite);
    links.standby.mirror("first", firstCopy);
    links.standby.mirror("second", secondCopy);
    links.drain();

    firstCopy->session(SessionId(1))->accountIs(account);
    secondCopy->session(SessionId(2))->accountIs(account);
    first->sessionDel(SessionId(1));
    links.drain();
    links.standby.unmount("second");
    links.drain();
  }

  /// The active end's copy, which its second root still names.
  Ptr<Aaa::Account> kept() const { return second->session(SessionId(2))->account(); }

  Ptr<Aaa::Status> first = makePtr<Aaa::Status>("status");
  Ptr<Aaa::Status> second = makePtr<Aaa::Status>("status");
  Ptr<Aaa::Status> firstCopy = makePtr<Aaa::Status>("status");
  Ptr<Aaa::Status> secondCopy = makePtr<Aaa::Status>("status");
  Ptr<Aaa::Account> account = makePtr<Aaa::Account>("ann", Aaa::UserId(9));
  Connection links;
};

// The standby may still change the copy that the active end keeps.
TEST(Lifetime, AnOrphanOutlivesAMountUnderWhichOnlyThePeerFiledIt) {
  AnOrphanFiledApart hosts;
  EXPECT_EQ(adaptersOf(hosts.links), std::pair(std::size_t{2}, std::size_t{2}));

  hosts.account->authenMethodIs("radius");
  hosts.links.drain();
  EXPECT_EQ(hosts.kept()->authenMethod(), "radius");
}

// The kept copy belongs to no mount until the standby names it again from one that is open. From
// then on it belongs to that one, and what changes at the active end reaches the standby.
TEST(Lifetime, ACopyKeptPastItsMountJoinsTheMountThatNamesItNext) {
  AnOrphanFiledApart hosts;
  Vyx::Ptr<Vyx::Entity::VyxNboAttrLogSa> const adapter =
      hosts.kept()->vyxNboAttrLogSa(hosts.links.active.demuxer().out());
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(AnyAdapter::of(adapter)->owner(), nullptr);

  hosts.firstCopy->sessionIs(SessionId(3))->accountIs(hosts.account);
  hosts.links.drain();
  EXPECT_EQ(
      AnyAdapter::of(adapter)->owner(),
      AnyAdapter::of(hosts.first->vyxNboAttrLogSa(hosts.links.active.demuxer().out()))->owner());
  hosts.kept()->authenMethodIs("local");
  hosts.links.drain();
  EXPECT_EQ(hosts.account->authenMethod(), "local");
  EXPECT_EQ(adaptersOf(hosts.links), std::pair(std::size_t{3}, std::size_t{3}));
}

// The mirror keeps its copy of the publisher's orphan until the publisher's notice. Meanwhile a
// change to the copy may name a new entity, which the publisher, with no mount left, would refuse.
TEST(Lifetime, ACopyKeptPastItsMountWritesNothing) {
  auto const source = makePtr<Aaa::Status>("status");
  source->pidToSessionIs(7, makePtr<Aaa::Session>(SessionId(7)));
  auto const replica = makePtr<Aaa::Status>("status");
  Connection links;
  links.replicate(source, replica, Link::Access::readWrite);
  links.standby.unmount("root");
  replica->pidToSession(7)->accountIs(makePtr<Aaa::Account>("bob", Aaa::UserId(3)));
  EXPECT_NO_THROW(links.drain());
  EXPECT_EQ(adaptersOf(links), std::pair(std::size_t{0}, std::size_t{0}));
}

// The copy that is kept past its mount was writing a long text when the mount closed. Its flow-out
// ends there: the copy writes nothing meanwhile, so a flow-out left open would never end.
TEST(Lifetime, ACopyKeptPastItsMountEndsItsFlowOut) {
  auto const source = makePtr<Aaa::Status>("status");
  source->pidToSessionIs(7, makePtr<Aaa::Session>(SessionId(7)));
  auto const replica = makePtr<Aaa::Status>("status");
  Connection links(Connection::smallestBuffer);
  links.replicate(source, replica, Link::Access::readWrite);
  Ptr<Aaa::Session> const copy = replica->pidToSession(7);
  copy->remoteUserIs(std::string(200000, 'u'));
  Vyx::NboAttrLog::Demuxer& standby = links.standby.demuxer();
  ASSERT_EQ(standby.flowOuts(Vyx::frameworkKey()).size(), 1U);
  links.standby.unmount("root");
  EXPECT_EQ(standby.flowOuts(Vyx::frameworkKey()).size(), 0U);
  EXPECT_EQ(standby.reactorCount(), 1U);
  EXPECT_NO_THROW(links.drain());
  EXPECT_EQ(adaptersOf(links), std::pair(std::size_t{0}, std::size_t{0}));
}

TEST(Lifetime, TheHeapStaysLevelWhileSessionsComeAndGo) {
  auto const bytesInUse = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
  // The sanitizer, whose allocator gives no such figure, and the 32-bit emulator are both slow.
  std::uint32_t const sessions = bytesInUse() == 0 || sizeof(void*) == 4 ? 100000 : 1000000;
  auto const source = makePtr<Aaa::Status>("status");
  auto const replica = makePtr<Aaa::Status>("status");
  Connection links;
  links.replicate(source, replica);
  auto const comeAndGo = [&](std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t id = first; id < end; ++id) {
      logIn(*source, id);
      source->sessionDel(SessionId(id - 100));
      source->pidToSessionDel(id - 100);
      if (id % 50 == 49)
        links.drain();
    }
  };
  comeAndGo(0, 10000);
  std::size_t const bytes = bytesInUse();
  EXPECT_EQ(heapUseOf([&] { comeAndGo(10000, sessions); }).blocksKept, 0);
  EXPECT_LE(bytesInUse(), bytes + 16384); // the allocator counts the blocks that it has cached
  EXPECT_EQ(replica->session().size(), 100U);
  EXPECT_EQ(difference(source, replica), "");
}

} // namespace

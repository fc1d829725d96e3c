// Two links, as their hosts use them.
#include "tests/replication/Mutator.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"
#include "tests/support/Framework.h"
#include "tests/support/Raises.h"
#include "tests/support/Recorder.h"

namespace {

using Aaa::SessionId;
using Vyx::makePtr;
using Vyx::Ptr;
using Access = Vyx::NboAttrLog::Link::Access;

template <class X> void expectToReplicateAsARoot() {
  SCOPED_TRACE(X::_fwkType()->fullName().view());
  Dice dice(1);
  Mutator host(dice);
  auto const churn = [&](Ptr<X> const& entity) {
    for (int changes = 0; changes < 60; ++changes)
      host.change(*entity);
  };
  Ptr<X> const source = host.make<X>();
  Ptr<X> const replica = host.make<X>();
  churn(source);
  churn(replica);
  Connection links;
  links.replicate(source, replica, Access::readWrite);
  EXPECT_EQ(difference(source, replica), "");
  for (Ptr<X> const& writer : {source, replica}) {
    churn(writer);
    links.drain();
    EXPECT_EQ(difference(source, replica), "");
  }
}

TEST(Link, ServesEveryTypeAsARootInBothDirections) {
#define EXPECT_ROOT(Space, Class, TABLE) expectToReplicateAsARoot<Space::Class>();
  AAA_ENTITIES(EXPECT_ROOT)
#undef EXPECT_ROOT
}

struct Mount : testing::Test, Connection {
  Mount() : Connection(smallestBuffer) { source->dscpValueIs(1); }

  std::string refusalOf(char const* path, Ptr<Vyx::Entity> const& root) {
    standby.mirror(path, root);
    return raised<Vyx::MountException>([&] { drain(); });
  }
  void expectNothingMounted() {
    drain();
    for (Link const* const link : {&active, &standby}) {
      EXPECT_FALSE(link->synced("root"));
      EXPECT_EQ(link->demuxer().reactorCount(), 0U);
    }
    EXPECT_TRUE(source->notifiees().empty());
    EXPECT_TRUE(replica->notifiees().empty());
  }

  Ptr<Aaa::Config> source = makePtr<Aaa::Config>("aaa");
  Ptr<Aaa::Config> replica = makePtr<Aaa::Config>("aaa");
};

TEST_F(Mount, IsSyncedOnlyWhenEveryDescendantIsIn) {
  for (int group = 0; group < 100; ++group)
    source->hostgroupIs(std::to_string(group))->groupTypeIs(Aaa::radius);
  active.publish("root", source, Access::readOnly);
  standby.mirror("root", replica);
  EXPECT_FALSE(active.synced("root"));
  carry(standby, active);
  while (!standby.synced("root"))
    ASSERT_NE(carry(active, standby, 7), 0U);
  EXPECT_EQ(difference(source, replica), "");
  EXPECT_TRUE(active.synced("root"));
}

TEST_F(Mount, ThePeersRefusalRaisesAtTheEndThatAsked) {
  active.publish("root", source, Access::readOnly);
  active.publish("group", source->hostgroupIs("g"), Access::readWrite);
  EXPECT_EQ(refusalOf("nowhere", replica), "cannot mount nowhere: the peer publishes no such path");
  EXPECT_EQ(refusalOf("root", makePtr<AaaPlugin::Config>("aaa")),
            "cannot mount root: the peer's root is of another type");
  EXPECT_EQ(refusalOf("root", replica), "(nothing was raised)");
  EXPECT_EQ(refusalOf("group", makePtr<Aaa::HostGroup>("g")),
            "cannot mount group: the peer's root is already on this link");
  EXPECT_EQ(difference(source, replica), "");
}

TEST_F(Mount, WhatThisEndCanSeeIsRefusedAtOnce) {
  source->hostgroupIs("g");
  replicate(source, replica);
  auto const other = makePtr<Aaa::Counters>();
  EXPECT_RAISES(active.publish("root", other, Access::readOnly), Vyx::MountException,
                "cannot mount root: the path is in use");
  EXPECT_RAISES(standby.mirror("root", other), Vyx::MountException,
                "cannot mount root: the path is in use");
  EXPECT_RAISES(standby.mirror("group", replica->hostgroup("g")), Vyx::MountException,
                "cannot mount group: the replica is already on this link");
  EXPECT_RAISES(active.publish("dir", makePtr<Vyx::Dir>("dir"), Access::readOnly),
                Vyx::MountException, "cannot mount dir: the entity has no attribute-log interface");
}

TEST_F(Mount, APathTooLongForARecordIsRefusedAndLeavesNothing) {
  source->hostgroupIs("g");
  std::string const path(131072, 'p');
  active.publish(path, source, Access::readOnly);
  EXPECT_RAISES(standby.mirror(path, replica), Vyx::AttrLogRecordException,
                "record is longer than 131072 bytes");
  EXPECT_FALSE(standby.closed());
  EXPECT_TRUE(standby.output().empty());
  standby.mirror("root", replica); // the refused request holds the replica no more
  active.publish("root", source, Access::readOnly);
  drain();
  EXPECT_TRUE(standby.synced("root"));
  EXPECT_EQ(difference(source, replica), "");
}

TEST_F(Mount, EitherEndOrBothMayEndItAndThePathCanBeUsedAgain) {
  source->hostgroupIs("g");
  for (std::vector<Link*> const& ends :
       {std::vector{&active}, std::vector{&standby}, std::vector{&active, &standby}}) {
    replicate(source, replica);
    EXPECT_EQ(difference(source, replica), "");
    for (Link* const link : ends)
      link->unmount("root");
    expectNothingMounted();
    EXPECT_TRUE(replica->hostgroup("g"));
    replica->dscpValueIs(9); // it is the host's own again
    active.unmount("root");
  }
}

TEST_F(Mount, AnAnswerThatNobodyWaitsForIsDropped) {
  source->hostgroupIs("g")->groupTypeIs(Aaa::radius);
  active.publish("root", source, Access::readOnly);
  for (char const* const path : {"root", "nowhere"}) {
    standby.mirror(path, replica);
    carry(standby, active);
    active.output();
    standby.unmount(path);
    expectNothingMounted();
  }
  EXPECT_EQ(replica->version(), makePtr<Aaa::Config>("aaa")->version());
}

TEST_F(Mount, AChangeAtAReadOnlyMirrorRaisesAndIsNotSent) {
  source->hostgroupIs("g");
  replicate(source, replica);
  EXPECT_RAISES(replica->dscpValueIs(2), Vyx::ReadOnlyException,
                "write to a read-only mount: aaa attribute: dscpValue");
  EXPECT_THROW(replica->hostgroup("g")->groupTypeIs(Aaa::radius), Vyx::ReadOnlyException);
  EXPECT_TRUE(standby.output().empty());
}

// The flag word is the framework's, and the reader does not trust it. A mirror whose read-only mark
// is cleared sends its change, and the publisher refuses it; one whose handling-input mark is set
// refuses the next record. Either record is skipped, and the link goes on.
TEST_F(Mount, TheReaderRefusesWhatAChangedFlagWordLetsThrough) {
  replicate(source, replica);
  Vyx::NotifieeFlags& flags =
      AnyAdapter::of(replica->vyxNboAttrLogSa(standby.demuxer().out()))->vyx_bitSet();
  flags.clear(Vyx::Flag::readOnlyMount);
  replica->dscpValueIs(2);
  EXPECT_RAISES(carry(standby, active), Vyx::InternalException,
                "write-update from readonly proxy: aaa peerName: standby");
  EXPECT_EQ(source->dscpValue(), 1U);

  flags.set(Vyx::Flag::handlingInput);
  source->dscpValueIs(3);
  EXPECT_RAISES(carry(active, standby), Vyx::InternalException, "entity reactor is already active");
  EXPECT_EQ(replica->dscpValue(), 2U);

  flags.clear(Vyx::Flag::handlingInput);
  source->dscpValueIs(4);
  drain();
  EXPECT_EQ(replica->dscpValue(), 4U);
  EXPECT_FALSE(active.closed() || standby.closed());
}

/// A configuration on three links. The link that mounts it last hears of a change first; when it
/// refuses the change, the two behind it must hear nothing, as after any exception that leaves a
/// setter. Only a failed allocation lets the walk go on to the links.
/// A host's notifiee that claims to listen on behalf of another entity's adapter.
struct Pretender : Aaa::Session::Notifiee {
  Vyx::PtrInterface::NotifieeConst* vyxRawReactor() const override { return claimed.get(); }
  Ptr<Vyx::Entity::VyxNboAttrLogSa> claimed;
};

// The library trusts no notifiee's word that it listens for an adapter of another entity: each
// entity's adapters stay its own, at both ends.
TEST(Link, AHostsNotifieeCannotPassForTheAdapterOfAnotherEntity) {
  for (bool atMirror : {false, true}) {
    SCOPED_TRACE(atMirror ? "at the mirror" : "at the publisher");
    auto const source = makePtr<Aaa::Status>("status");
    auto const replica = makePtr<Aaa::Status>("status");
    source->sessionIs(SessionId(1))->ttyIs("one");
    Connection links;
    links.replicate(source, replica, Access::readWrite);
    Aaa::Status& end = atMirror ? *replica : *source;
    Vyx::NboAttrLog::Link& link = atMirror ? links.standby : links.active;
    auto const pretender = makePtr<Pretender>();
    pretender->claimed = end.session(SessionId(1))->vyxNboAttrLogSa(link.demuxer().out());
    ASSERT_TRUE(pretender->claimed);
    Ptr<Aaa::Session> const second = end.sessionIs(SessionId(2));
    links.drain();
    pretender->isRegisteredNotifieeIs(true);
    pretender->notifierIs(second);
    EXPECT_NE(second->vyxNboAttrLogSa(link.demuxer().out()), pretender->claimed);
    second->ttyIs("two");
    end.sessionDel(SessionId(2));
    end.sessionIs(SessionId(3));
    links.drain();
    EXPECT_FALSE(links.active.closed() || links.standby.closed());
    EXPECT_EQ(difference(source, replica), "");
  }
}

struct RefusalAtTheFirstLink : testing::Test {
  RefusalAtTheFirstLink() {
    for (Connection& each : behind)
      each.replicate(entity, copies.emplace_back(makePtr<Aaa::Config>("aaa")));
  }

  /// Fills the buffers behind, so that a change there waits for a flow-out step.
  void stallBehind() {
    entity->shellIs(std::string(100000, 's'));
    for (Connection& each : behind) {
      each.active.output();
      ASSERT_EQ(each.active.demuxer().flowOuts(Vyx::frameworkKey()).size(), 1U);
    }
  }
  /// The links behind raise nothing as they drain, and stay open.
  void drainBehind() {
    for (Connection& each : behind) {
      EXPECT_NO_THROW(each.drain());
      EXPECT_FALSE(each.active.closed());
    }
  }

  Ptr<Aaa::Config> entity = makePtr<Aaa::Config>("aaa");
  Connection behind[2] = {Connection(Connection::smallestBuffer),
                          Connection(Connection::smallestBuffer)};
  std::vector<Ptr<Aaa::Config>> copies;
  Connection first;
};

TEST_F(RefusalAtTheFirstLink, ThatOfAReadOnlyMirrorEndsTheWalk) {
  auto const source = makePtr<Aaa::Config>("aaa");
  source->dscpValueIs(1);
  first.replicate(source, entity);
  for (Connection& each : behind)
    each.drain();
  EXPECT_THROW(entity->dscpValueIs(2), Vyx::ReadOnlyException);
  EXPECT_FALSE(first.standby.closed());
  for (Connection& each : behind)
    EXPECT_TRUE(each.active.output().empty());
  drainBehind();
  for (Ptr<Aaa::Config> const& copy : copies)
    EXPECT_EQ(copy->dscpValue(), 1U);
}

TEST_F(RefusalAtTheFirstLink, ThatOfARecordTooLongEndsTheWalk) {
  stallBehind();
  first.replicate(entity, makePtr<Aaa::Config>("aaa"));
  std::string const huge(131072, 'h');
  EXPECT_THROW(entity->hostgroupIs(huge), Vyx::AttrLogRecordException);
  EXPECT_FALSE(first.active.closed());
  // Had they heard of it, they would have marked it for their flow-outs, and raised from output().
  drainBehind();
  for (Ptr<Aaa::Config> const& copy : copies)
    EXPECT_EQ(copy->hostgroup().size(), 0U);
}

TEST(Resynchronisation, KeepsTheObjectsAndTellsOnlyOfWhatDiffers) {
  auto const source = makePtr<Aaa::Status>("status");
  auto const replica = makePtr<Aaa::Status>("status");
  auto const ann = source->accountIs("ann", Aaa::UserId(42));
  source->useridIs(ann);
  source->countersIs()->authnSuccessIs(3);
  for (std::uint32_t const id : {1U, 2U, 3U}) {
    auto const session = source->sessionIs(SessionId(id));
    session->accountIs(id == 2 ? makePtr<Aaa::Account>("guest", Aaa::UserId(7)) : Ptr(ann));
    session->serviceIs(std::string(70000, 's'));
    session->propertyIs("p")->attrIs("same", "value");
    source->pidToSessionIs(id, session);
  }
  Connection().replicate(source, replica);

  source->sessionDel(SessionId(3));
  source->pidToSessionDel(3);
  source->session(SessionId(1))->ttyIs("tty1");
  source->session(SessionId(1))->property("p")->attrIs("new", "value");
  auto const status = record(replica);
  auto const counters = record(replica->counters());
  auto const changed = record(replica->session(SessionId(1)));
  auto const property = record(replica->session(SessionId(1))->property("p"));
  auto const withOrphan = record(replica->session(SessionId(2)));
  Connection(Connection::smallestBuffer).replicate(source, replica);

  EXPECT_EQ(difference(source, replica), "");
  EXPECT_EQ(status->take(), "onSession(3) onPidToSession(3)");
  EXPECT_EQ(counters->take(), "");
  EXPECT_EQ(changed->take(), "onTty()");
  EXPECT_EQ(property->take(), "onAttr(new)");
  EXPECT_EQ(withOrphan->take(), "onAccount()");
}

} // namespace

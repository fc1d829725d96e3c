// Mounting, finding and unmounting state adapters, and how they hear their entities.
#include "tests/attrlog/Sender.h"
#include "tests/support/Recorder.h"

#include <Vyx/reflect/VyxAttr.h>

namespace {

using namespace Aaa;
using namespace Records;
using Vyx::makePtr;

using StateAdapter = SenderTest;

// The second mount returns the same adapter and changes only some of its bits. From 0x4100048 and
// 0x9600044 comes 0xc100044: 0x4 and 0x8000000 are taken over, 0x8 is dropped because the second
// value lacks it, and 0x1600000 is ignored.
TEST_F(StateAdapter, ASecondMountOnlyMergesTheFlags) {
  auto const adapter = mount(config, 0x8);
  EXPECT_EQ(adapter->vyx_bitSet().value(), 0x4100048U);
  EXPECT_EQ(config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), 0x9600044, 1, out, nullptr).get(),
            adapter.get());
  EXPECT_EQ(adapter->vyx_bitSet().value(), 0xc100044U);
  EXPECT_RAISES(config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), 0, 1, nullptr, nullptr),
                Vyx::RangeException, "null ValidPtr");
  // Neither the repeated mount nor the refused one has added a notifiee to the entity.
  EXPECT_EQ(config->notifiees().count(), 1U);
  EXPECT_RECORDS(written());
}

// One entity may be mounted on several streams, each with an adapter of its own, and a lookup
// gives null for a stream on which it is not mounted.
TEST_F(StateAdapter, IsFoundByItsStreamAndHearsBeforeAnyObserver) {
  auto const recorder = record(config);
  Sender other;
  auto const first = mount(config);
  EXPECT_EQ(config->vyxNboAttrLogSa(other.out), nullptr);
  auto const second = other.mount(config);
  EXPECT_EQ(config->vyxNboAttrLogSa(out), first);
  EXPECT_EQ(config->vyxNboAttrLogSa(other.out), second);
  EXPECT_EQ(config->vyxNboAttrLogSa(nullptr), nullptr);
  // The latest mount stands first in the list, ahead even of the recorder, which registered before
  // both mounts.
  EXPECT_EQ(config->notifiees().first()->vyxRawReactor(), second.get());

  // The recorder counts the records on each stream at the moment it hears the change. The "11"
  // below is one record on each of the two, so both adapters had written before the observer was
  // told.
  recorder->reaction = [&] { recorder->add(written().size(), other.written().size()); };
  config->dscpValueIs(1);
  EXPECT_EQ(recorder->take(), "onDscpValue() 11");
}

// The lookup for a stream without a demuxer looks no further than the first adapter it meets. Once
// the mount on `out` stands in front, the earlier adapter on `bare` is no longer found, and
// mounting there again makes a second one.
TEST_F(StateAdapter, OnAStreamWithoutADemuxerTheLookupStopsAtTheFirstOtherAdapter) {
  auto const bare = makePtr<Vyx::NboAttrLog::Out>();
  auto const mountBare = [&] {
    return config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), Vyx::Flag::weakHold, 1, bare, nullptr);
  };
  auto const first = mountBare();
  EXPECT_EQ(config->vyxNboAttrLogSa(bare), first);
  mount(config);
  EXPECT_EQ(config->vyxNboAttrLogSa(bare), nullptr);
  auto const second = mountBare();
  EXPECT_NE(second, first);
  EXPECT_EQ(config->vyxNboAttrLogSa(bare), second);
  // The three are the first adapter on `bare`, the one on `out` and the second one on `bare`.
  EXPECT_EQ(config->notifiees().count(), 3U);
}

TEST_F(StateAdapter, TheLibrarysOwnRemovalMakesOnlyTheDemuxerForgetIt) {
  auto adapter = mount(config);
  {
    // While this object lives, a removal counts as the library's own. The demuxer then forgets the
    // adapter but stays open, whereas the same call without it closes the stream, as the next test
    // shows.
    Adapter::OwnUnmount const own(Vyx::frameworkKey(), *adapter);
    EXPECT_EQ(config->vyxNboAttrLogSaDel(makePtr<Vyx::NboAttrLog::Out>()), nullptr);
    EXPECT_EQ(config->vyxNboAttrLogSaDel(out), adapter);
  }
  EXPECT_EQ(demuxer->reactorCount(), 0U);
  // The entity still lists the adapter, since only the demuxer's record of it has gone.
  EXPECT_EQ(config->vyxNboAttrLogSa(out), adapter);
  EXPECT_FALSE(demuxer->closed());

  adapter->doThis();
  // This was the last reference, so the entity loses its notifiee here. No end notice is written,
  // because the entity itself lives on.
  adapter = nullptr;
  EXPECT_TRUE(config->notifiees().empty());
  EXPECT_RECORDS(drained());
}

// The peer's records for the entity would go unheard, and its copy would drift.
TEST_F(StateAdapter, RemovalByTheHostClosesTheStream) {
  auto adapter = mount(config);
  // The child is mounted along with the config, so its later change shows that the whole stream
  // has gone quiet and not just the adapter that was removed.
  auto const servers = config->hostgroupIs("a");
  written();
  // Naming a stream on which the entity is not mounted removes nothing and leaves the link open.
  EXPECT_EQ(config->vyxNboAttrLogSaDel(makePtr<Vyx::NboAttrLog::Out>()), nullptr);
  EXPECT_FALSE(demuxer->closed());
  EXPECT_EQ(config->vyxNboAttrLogSaDel(out), adapter);
  EXPECT_TRUE(demuxer->closed());
  EXPECT_EQ(demuxer->reactorCount(), 0U);
  EXPECT_EQ(adapter->nboAttrLogOut(), nullptr);
  EXPECT_EQ(config->vyxNboAttrLogSa(out), nullptr);
  EXPECT_EQ(config->vyxNboAttrLogSaDel(out), nullptr) << "a closed link has no adapters";

  adapter->doThis();
  config->dscpValueIs(1);
  servers->groupTypeIs(radius);
  adapter = nullptr;
  EXPECT_TRUE(config->notifiees().empty());
  EXPECT_RECORDS(drained());
}

// `own` and `sibling` have the same owner on two streams, while `foreign` is mounted without one.
// All three streams share ids, yet only the sibling may be returned for `own`.
TEST_F(StateAdapter, FindsAnotherOfItsChannelOnAStreamThatSharesIds) {
  auto const owner = makePtr<Adapter::Owner>();
  auto const mountOwned = [&](Sender const& sender) {
    return config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), Vyx::Flag::weakHold, 1, sender.out,
                                     owner.get());
  };
  Sender same;
  Sender foreign;
  Vyx::Ptr<Adapter> const own = Adapter::of(mountOwned(*this));
  Vyx::Ptr<Adapter> const sibling = Adapter::of(mountOwned(same));
  own->vyxOnInit();
  foreign.mount(config);
  for (Sender const* each : {static_cast<Sender*>(this), &same, &foreign})
    each->out->reverseLog(Vyx::frameworkKey())->sharesEntityIdsIs(true);
  EXPECT_EQ(config->vyxNboAttrLogSaForMsgChannel(own), nullptr) << "the sibling has no id yet";
  // This gives the sibling its entity id, without which it is passed over.
  sibling->vyxOnInit();
  EXPECT_EQ(config->vyxNboAttrLogSaForMsgChannel(own), sibling);
  // The same owner is not enough: the sibling's stream must also be marked as sharing ids.
  same.out->reverseLog(Vyx::frameworkKey())->sharesEntityIdsIs(false);
  EXPECT_EQ(config->vyxNboAttrLogSaForMsgChannel(own), nullptr);
}

// The flags 0 give the first adapter a strong hold, while `mount()` adds `weakHold`. Dropping the
// test's own reference therefore leaves the entity alive, and the recorder hears nothing.
TEST_F(StateAdapter, KeepsItsEntityAliveUnlessItsHoldIsWeak) {
  auto entity = countersFactory();
  auto const recorder = record(entity);
  Vyx::Ptr<Adapter> strong = Adapter::of(entity->vyxNboAttrLogSaIs(
      Vyx::frameworkKey(), 0, 1, makePtr<Vyx::NboAttrLog::Out>(), nullptr));
  auto const weak = mount(entity);
  weak->doThis();
  entity = nullptr;
  EXPECT_EQ(recorder->take(), "");

  // With the strong adapter gone, only the weak one is left, so the entity ends. The weak adapter
  // lets go of it, leaves the demuxer and writes the end notice under its id, 3.
  strong = nullptr;
  EXPECT_EQ(recorder->take(), "onZeroReferences()");
  EXPECT_EQ(weak->vyxNotifierEntity(), nullptr);
  EXPECT_EQ(demuxer->reactorCount(), 0U);
  EXPECT_RECORDS(drained(), ended(3));
}

// Marking it a zombie closes its stream first, so its entity's end writes nothing there either.
TEST_F(StateAdapter, ThatHasOutlivedItsEntityDoesNothing) {
  // Without the zombie mark the entity's end writes a notice on an open stream. With it, the
  // stream is already closed and stays empty.
  for (bool const zombie : {false, true}) {
    Sender sender;
    auto entity = configFactory("brief");
    auto const adapter = sender.mount(entity);
    adapter->vyxDoZombieReactors(zombie);
    // The adapter holds the entity weakly, so this ends it while the test still holds the adapter.
    entity = nullptr;
    EXPECT_EQ(sender.demuxer->closed(), zombie);
    EXPECT_EQ(sender.written(), zombie ? Records::List{} : Records::List{ended(3)});

    // The calls below reach the adapter directly, as the framework or a host could. Each must
    // notice that there is no entity before it reads one, even when it is given a valid key.
    Vyx::Name key("a");
    auto const bare = makePtr<Vyx::NboAttrLog::Out>();
    adapter->doRemountSelf(bare); // with no entity, it joins no stream
    EXPECT_EQ(adapter->nboAttrLogOut(), nullptr);
    EXPECT_FALSE(adapter->entityId().assigned());
    for (int const id : {266, 274, 276, 280})
      adapter->doNotification(id, &key);
    adapter->vyxInstantiateSerialize();
    adapter->doSerializeOrphan();
    adapter->sendTransactionMarker(276, Adapter::AttrTransactionType::begin, 0);
    // The result 0 goes with having nothing to write.
    EXPECT_EQ(adapter->handleAttrFlowOut(0), 0);
    EXPECT_RECORDS(drained());
    EXPECT_RECORDS(sender.drained());
    EXPECT_TRUE(bare->pending().empty());
    EXPECT_EQ(demuxer->reactorCount(), 0U);
  }
}

// On a stream without a demultiplexer, so that nothing closes.
TEST_F(StateAdapter, HearsNothingWhileInactiveOrAZombie) {
  auto const bare = makePtr<Vyx::NboAttrLog::Out>();
  // A stream without a demuxer assigns no entity ids, so the expected records carry id 0.
  auto const adapter =
      config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), Vyx::Flag::weakHold, 1, bare, nullptr);
  Adapter::of(adapter)->vyxOnInit();
  // Changes made while the adapter is silenced are not caught up on later: the values 1 and 3
  // never appear, and only 2 and 4 are written.
  adapter->hasNotificationActiveIs(false);
  config->dscpValueIs(1);
  adapter->hasNotificationActiveIs(true);
  config->dscpValueIs(2);
  adapter->vyxDoZombieReactors(true);
  EXPECT_TRUE(adapter->vyxMarkedForDeletion());
  config->dscpValueIs(3);
  adapter->vyxDoZombieReactors(false);
  config->dscpValueIs(4);
  EXPECT_RECORDS(Records::decode(bare->pending()), fixed(0, 280, u32(2)), fixed(0, 280, u32(4)));
  EXPECT_FALSE(adapter->vyxMarkedForDeletion());
  EXPECT_FALSE(adapter->hasNotificationActive()) << "a marked reactor does not pass that on";
}

// What a silenced adapter does not hear could never reach the peer: that closes the stream.
TEST_F(StateAdapter, SilencedOnItsStreamClosesIt) {
  using Silence = void (*)(Adapter&, Vyx::Entity::NotifieeConst&, bool);
  // Each case switches the same thing off and on again through `on`. Two act on the adapter and
  // two on the reactor, the notifiee through which the adapter hears its entity.
  struct Case {
    char const* name;
    Silence silence;
  };
  Case const cases[] = {
      {"inactive", [](Adapter& adapter, auto&, bool on) { adapter.hasNotificationActiveIs(!on); }},
      {"a zombie", [](Adapter& adapter, auto&, bool on) { adapter.vyxDoZombieReactors(on); }},
      {"its reactor inactive", [](Adapter&, Vyx::Entity::NotifieeConst& reactor,
                                  bool on) { reactor.hasNotificationActiveIs(!on); }},
      {"its reactor unregistered", [](Adapter&, Vyx::Entity::NotifieeConst& reactor, bool on) {
         reactor.isRegisteredNotifieeIs(!on);
       }}};
  for (Case const& each : cases) {
    SCOPED_TRACE(each.name);
    Sender sender;
    auto const adapter = sender.mount(config);
    // Holding the reactor keeps it alive after the close, so that it can be switched on again
    // below.
    Vyx::Ptr<Vyx::Entity::NotifieeConst> const reactor = config->notifiees().first();
    each.silence(*adapter, *reactor, true);
    EXPECT_TRUE(sender.demuxer->closed());
    EXPECT_EQ(adapter->nboAttrLogOut(), nullptr);
    // All passes share `config`, so adding one makes this a real change in each of them.
    config->dscpValueIs(config->dscpValue() + 1);
    // Switching it on again does not bring the adapter back to the stream, so the next change goes
    // unwritten too.
    each.silence(*adapter, *reactor, false);
    config->dscpValueIs(config->dscpValue() + 1);
    EXPECT_RECORDS(sender.drained());
  }
}

// The observer registers first and the adapter's reactor still stands ahead of it, both after the
// mount and after the repeated binding. One change then gives exactly one record and one call of
// the observer.
TEST_F(StateAdapter, BoundAgainToItsOwnEntityChangesNothing) {
  auto const observer = record(config);
  auto const adapter = mount(config);
  adapter->notifierIs(config);
  EXPECT_EQ(config->notifiees().first()->vyxRawReactor(), adapter.get());
  // The adapter is not itself in the entity's list. Its reactor is registered there and leads back
  // to it through `vyxRawReactor()`.
  EXPECT_FALSE(adapter->isRegisteredNotifiee());
  config->dscpValueIs(1);
  EXPECT_RECORDS(written(), fixed(3, 280, u32(1)));
  EXPECT_FALSE(demuxer->closed());
  EXPECT_EQ(observer->take(), "onDscpValue()");
}

// Its copy could not stay equal to the entity's, so the whole stream closes, without a word.
TEST_F(StateAdapter, BoundToAnotherEntityOrToNoneClosesItsStream) {
  auto const other = configFactory("other");
  // `bound` is the entity that the adapter must hold afterwards. A target of the wrong type leaves
  // it with none, while another config is accepted, though the stream closes all the same.
  struct Case {
    char const* name;
    Vyx::Ptr<Vyx::PtrInterface const> target;
    Vyx::Entity const* bound;
  };
  Case const cases[] = {{"none", nullptr, nullptr},
                        {"an entity of another type", status, nullptr},
                        {"another entity of its type", other, other.get()}};
  for (Case const& each : cases) {
    SCOPED_TRACE(each.name);
    Sender sender;
    auto const adapter = sender.mount(config);
    auto const servers = config->hostgroupIs("a");
    sender.written();
    adapter->notifierIs(each.target);
    EXPECT_TRUE(sender.demuxer->closed());
    EXPECT_EQ(sender.demuxer->reactorCount(), 0U);
    EXPECT_EQ(adapter->nboAttrLogOut(), nullptr);
    EXPECT_EQ(adapter->vyxNotifierEntity(), each.bound);
    EXPECT_FALSE(adapter->isRegisteredNotifiee());
    EXPECT_EQ(config->vyxNboAttrLogSa(sender.out), nullptr);
    // The refused binding must not leave a notifiee behind on the entity of the wrong type.
    EXPECT_TRUE(status->notifiees().empty());

    config->dscpValueIs(config->dscpValue() + 1);
    other->dscpValueIs(other->dscpValue() + 1);
    // The child hung on the same stream, so its changes must go unwritten as well. Switching
    // between the two values makes it a change in each pass.
    servers->groupTypeIs(servers->groupType() == radius ? tacacs : radius);
    adapter->notifierIs(config); // bound again, it stays off the stream
    config->dscpValueIs(config->dscpValue() + 1);
    EXPECT_RECORDS(sender.drained()) << "no change and no end notice";
    // Removes the child so that the next pass creates and mounts it anew.
    config->hostgroupDel("a");
  }
}

// On both streams the ids are status 3, session 5, property 7 and counters 9. The first stream
// receives an end notice for each of them, parents before children, and nothing afterwards.
TEST_F(StateAdapter, UnmountingReachesEveryDescendantAndNoOtherStream) {
  Sender other;
  auto const root = mount(status);
  other.mount(status);
  auto const login = status->sessionIs(SessionId(1));
  auto const grandchild = login->propertyIs("p");
  status->countersIs();
  written(), other.written();

  {
    // Without this the remount would count as the host's and close the stream, and no end notices
    // would be written.
    Adapter::OwnUnmount const own(Vyx::frameworkKey(), *root);
    root->doRemountSelf(nullptr);
  }
  EXPECT_FALSE(demuxer->closed());
  EXPECT_RECORDS(written(), ended(3), ended(5), ended(7), ended(9));
  EXPECT_EQ(demuxer->reactorCount(), 0U);
  // The other stream still carries the whole tree, so it reports this change and the removal of
  // the counters.
  grandchild->attrIs("k", "");
  status->countersDel();
  EXPECT_RECORDS(drained());
  EXPECT_RECORDS(other.drained(), {7, 258, text("k")}, fixed(3, -263), ended(9));
}

// The peer would not learn that the entity has left, so the link closes without a word, and the
// adapter joins nothing.
TEST_F(StateAdapter, ARemountByTheHostOfALinksAdapterClosesTheLink) {
  // Whether the adapter is sent to another stream or to none makes no difference: its link closes,
  // and the new stream stays empty.
  for (bool const onto : {true, false}) {
    SCOPED_TRACE(onto ? "onto a stream of no link" : "onto none");
    Sender sender;
    auto const bare = onto ? makePtr<Vyx::NboAttrLog::Out>() : nullptr;
    auto const root = sender.mount(config);
    auto const servers = config->hostgroupIs("a");
    sender.written();
    root->doRemountSelf(bare);
    EXPECT_TRUE(sender.demuxer->closed());
    EXPECT_EQ(root->nboAttrLogOut(), nullptr);
    config->dscpValueIs(config->dscpValue() + 1);
    // The child has to fall silent together with its parent.
    servers->groupTypeIs(servers->groupType() == radius ? tacacs : radius);
    EXPECT_RECORDS(sender.drained());
    if (bare) {
      EXPECT_TRUE(bare->pending().empty());
    }
    config->hostgroupDel("a");
  }
}

// Joined unannounced, it would write records that the peer cannot place.
TEST_F(StateAdapter, ARemountOntoALinksStreamIsRefusedAndChangesNothing) {
  Sender other;
  Sender closed;
  closed.demuxer->close();
  auto const root = mount(config);
  auto const servers = config->hostgroupIs("a");
  written();
  // The targets are the adapter's own stream, that of another open link and that of a closed one.
  // All three are refused, its own included.
  for (Vyx::Ptr<Vyx::NboAttrLog::Out> const& target : {out, other.out, closed.out}) {
    EXPECT_RAISES(root->doRemountSelf(target), Vyx::MountException,
                  "a link's stream takes only the adapters that the link mounts");
    // The refusal comes before anything is changed, so the adapter keeps its stream and its id,
    // and the next target is tried from the same state.
    EXPECT_EQ(root->nboAttrLogOut(), out);
    EXPECT_EQ(root->entityId(), Vyx::EntityId(3));
  }
  EXPECT_FALSE(demuxer->closed());
  config->dscpValueIs(1);
  servers->groupTypeIs(radius);
  // Config and child still report under their old ids, 3 and 5, and `radius` is sent as 2.
  EXPECT_RECORDS(drained(), fixed(3, 280, u32(1)), {5, 260, u32(2)});
  EXPECT_RECORDS(other.drained());
  EXPECT_EQ(other.demuxer->reactorCount(), 0U);
}

// Off any link, the entity moves to the new stream, and its children stay off both.
TEST_F(StateAdapter, ARemountOffAnyLinkMovesTheEntityAndLeavesItsChildrenOff) {
  auto const first = makePtr<Vyx::NboAttrLog::Out>();
  auto const second = makePtr<Vyx::NboAttrLog::Out>();
  auto const root = Adapter::of(
      config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), Vyx::Flag::weakHold, 1, first, nullptr));
  root->vyxOnInit();
  auto const servers = config->hostgroupIs("a");
  // Clears the child's announcement, so that whatever the first stream holds later was written
  // after the move.
  first->consume(first->pending().size());
  root->doRemountSelf(second);
  EXPECT_EQ(root->nboAttrLogOut(), second);
  config->dscpValueIs(1);
  // The child was mounted on the first stream and did not move along, so its change is written on
  // neither.
  servers->groupTypeIs(radius);
  EXPECT_RECORDS(Records::decode(first->pending()));
  EXPECT_RECORDS(Records::decode(second->pending()), fixed(0, 280, u32(1)));
}

// Both ends drop a closed mount as a whole, so the library's unmount of an adapter of one writes
// no notice for the life that it leaves, nor for its children's.
TEST_F(StateAdapter, AnUnmountAfterItsMountClosedWritesNoEndNotice) {
  // This local hides the fixture's `mount()`, so the adapter is mounted by hand below, with this
  // object as its owner.
  auto const mount = makePtr<Adapter::Owner>();
  Vyx::Ptr<Adapter> const root = Adapter::of(
      config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), Vyx::Flag::weakHold, 1, out, mount.get()));
  root->vyxOnInit();
  config->hostgroupIs("a");
  EXPECT_RECORDS(written(), child(3, 276, text("a"), 5));
  // Only the owner is closed, and the link stays open. The unmount must still take both adapters
  // out of the demuxer, but without the notices that it would write for an open mount.
  mount->close();
  {
    Adapter::OwnUnmount const own(Vyx::frameworkKey(), *root);
    root->doRemountSelf(nullptr);
  }
  EXPECT_FALSE(demuxer->closed());
  EXPECT_EQ(root->nboAttrLogOut(), nullptr);
  EXPECT_EQ(demuxer->reactorCount(), 0U);
  config->dscpValueIs(1);
  EXPECT_RECORDS(drained());
}

TEST_F(StateAdapter, ARemountWithoutAnEntityJoinsNoStream) {
  auto const bare = makePtr<Vyx::NboAttrLog::Out>();
  auto const root = mount(config);
  written();
  // Unbinding closes the link and leaves the adapter without an entity, so the remount that
  // follows has nothing to bring to `bare`.
  root->notifierIs(nullptr);
  root->doRemountSelf(bare);
  EXPECT_EQ(root->nboAttrLogOut(), nullptr);
  // Getting an entity back does not complete the earlier remount: the change below is written on
  // neither stream.
  root->notifierIs(config);
  config->dscpValueIs(1);
  EXPECT_RECORDS(drained());
  EXPECT_TRUE(bare->pending().empty());
}

// The pair always hears one entity, so the state adapter hears the end of the one that it holds.
TEST_F(StateAdapter, ItsReactorBoundElsewhereTakesItAlongAndClosesItsStream) {
  auto const other = configFactory("other");
  for (Vyx::Ptr<Vyx::PtrInterface const> const& target :
       {Vyx::Ptr<Vyx::PtrInterface const>(), Vyx::Ptr<Vyx::PtrInterface const>(other)}) {
    SCOPED_TRACE(target ? "to another entity" : "to none");
    Sender sender;
    auto first = configFactory("first");
    auto const adapter = sender.mount(first);
    Vyx::Ptr<Vyx::Entity::NotifieeConst> const reactor = first->notifiees().first();
    ASSERT_EQ(reactor->vyxRawReactor(), adapter.get());
    // Binding the reactor to the entity that it already hears is no move, so the stream stays
    // open.
    reactor->notifierIs(first);
    EXPECT_FALSE(sender.demuxer->closed());
    reactor->notifierIs(target);
    EXPECT_TRUE(sender.demuxer->closed());
    EXPECT_EQ(adapter->nboAttrLogOut(), nullptr);
    // The adapter has followed its reactor, to the other entity or to none.
    EXPECT_EQ(adapter->vyxNotifierEntity(), target.get());

    first = nullptr; // held weakly, it ends
    Vyx::Name key("g");
    other->hostgroupIs("g");
    other->dscpValueIs(other->dscpValue() + 1);
    // In the second pass the adapter is bound to `other`, which has a child "g" by now. Even so,
    // neither this call nor the remount onto `bare` may write anything.
    adapter->doNotification(276, &key);
    adapter->vyxInstantiateSerialize();
    auto const bare = makePtr<Vyx::NboAttrLog::Out>();
    adapter->doRemountSelf(bare);
    other->dscpValueIs(7);
    EXPECT_RECORDS(Records::decode(bare->pending())) << "what left a closed link writes nothing";
    EXPECT_RECORDS(sender.drained());
    // Both passes use `other`, so its child and its value are put back.
    other->hostgroupDel("g");
    other->dscpValueIs(0);
  }
}

// A host that finds the reactor in the entity's list, or the state adapter by its stream, may hold
// neither, which only the stream holds. Closing the stream ends both, after the call.
TEST_F(StateAdapter, ThePairMovedOrSilencedByAHostThatHoldsNothingEndsTogether) {
  auto const other = configFactory("other");
  using Move = void (*)(Vyx::Entity::NotifieeConst&, Adapter&, Vyx::Ptr<Aaa::Config> const&);
  struct Case {
    char const* name;
    Move move;
  };
  Case const cases[] = {
      {"bound to none", [](auto& reactor, auto&, auto const&) { reactor.notifierIs(nullptr); }},
      {"bound to another", [](auto& reactor, auto&, auto const& to) { reactor.notifierIs(to); }},
      {"unregistered",
       [](auto& reactor, auto&, auto const&) { reactor.isRegisteredNotifieeIs(false); }},
      {"inactive",
       [](auto& reactor, auto&, auto const&) { reactor.hasNotificationActiveIs(false); }},
      {"its state adapter a zombie",
       [](auto&, auto& adapter, auto const&) { adapter.vyxDoZombieReactors(true); }}};
  for (Case const& each : cases) {
    SCOPED_TRACE(each.name);
    Sender sender;
    // Kept as a plain pointer on purpose: the reference that `mount()` returns is gone after this
    // statement, so the test keeps nothing alive. It must not be used once the move below has
    // returned.
    Adapter* const adapter = sender.mount(config).get();
    each.move(*config->notifiees().first(), *adapter, other);
    EXPECT_TRUE(sender.demuxer->closed());
    // Both lists are empty, so the pair has gone from its old entity and has not stayed on the new
    // one.
    EXPECT_TRUE(config->notifiees().empty());
    EXPECT_TRUE(other->notifiees().empty());
    config->dscpValueIs(config->dscpValue() + 1);
    other->dscpValueIs(other->dscpValue() + 1);
    EXPECT_RECORDS(sender.drained());
  }
}

// The hooks are the framework's, but one that a host calls must not outlive the pair either.
TEST_F(StateAdapter, ItsReactorToldOfZeroReferencesByAHostThatHoldsNothingReadsNothingFreed) {
  Sender sender;
  sender.mount(config);
  // Calls the hook although the entity is still alive. The pair must leave the entity's list and
  // report its end, as it would for a real one.
  zeroReferencesOf(*config->notifiees().first());
  EXPECT_TRUE(config->notifiees().empty());
  EXPECT_RECORDS(sender.drained(), ended(3));
}

// Bound elsewhere, it must not write another entity's changes, or none, under this one's id.
TEST_F(StateAdapter, BoundElsewhereOnAStreamOfNoLinkLeavesIt) {
  // There is no demuxer to close here, so the adapter itself has to leave the stream when its
  // binding changes.
  auto const other = configFactory("other");
  for (Vyx::Ptr<Aaa::Config> const& target : {Vyx::Ptr<Aaa::Config>(), other}) {
    SCOPED_TRACE(target ? "to another entity" : "to none");
    auto const bare = makePtr<Vyx::NboAttrLog::Out>();
    auto const adapter = Adapter::of(
        config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), Vyx::Flag::weakHold, 1, bare, nullptr));
    adapter->vyxOnInit();
    config->hostgroupIs("a");
    // Clears the child's announcement, because the stream is expected to stay empty from here on.
    bare->consume(bare->pending().size());
    adapter->notifierIs(target);
    EXPECT_EQ(adapter->nboAttrLogOut(), nullptr);
    Vyx::Name key("a");
    // The sign and the kind of the attribute make no difference: changes replayed by hand are
    // dropped, like those heard from an entity.
    for (int const id : {266, 274, 276, -276, 280})
      adapter->doNotification(id, &key);
    adapter->vyxInstantiateSerialize();
    adapter->doSerializeOrphan();
    config->dscpValueIs(config->dscpValue() + 1);
    other->dscpValueIs(other->dscpValue() + 1);
    EXPECT_RECORDS(Records::decode(bare->pending()));
    config->hostgroupDel("a");
  }
}

// Off its stream it has nowhere to send a change, so a keyed one costs its entity no read either.
TEST_F(StateAdapter, OffItsStreamItReadsNothingOfAKeyedChange) {
  auto const bare = makePtr<Vyx::NboAttrLog::Out>();
  auto const adapter = AnyAdapter::of(
      config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), Vyx::Flag::weakHold, 1, bare, nullptr));
  adapter->vyxOnInit();
  // With no link involved, this only takes the adapter off the stream. It stays bound, so the
  // changes below still reach it.
  adapter->doRemountSelf(nullptr);
  ASSERT_EQ(adapter->nboAttrLogOut(), nullptr);
  ASSERT_EQ(config->notifiees().count(), 1U) << "it still hears its entity";
  // On a mounted stream a keyed change reads the entity. Here the count must not move, for the
  // addition or for the removal.
  std::uint32_t const reads = config->readCount();
  config->hostgroupIs("a");
  config->hostgroupDel("a");
  EXPECT_EQ(config->readCount(), reads);
}

/// A state adapter of a class of its own, which writes and applies nothing.
struct ForeignAdapter : AnyAdapter {
  explicit ForeignAdapter(Vyx::Ptr<Vyx::NboAttrLog::Out> const& out)
      : AnyAdapter(Vyx::Flag::weakHold, 1, out, nullptr) {}
  Vyx::AttributeId handleAttrFlowOut(Vyx::AttributeId) override { return 0; }
  void freeResyncState(Vyx::Ptr<Vyx::NboAttrLog::FlowOut> const&) override {}
  void doSerializeOrphan() override {}
  void handleAttrDeserialization(Vyx::AttributeId, DeserializationOptions, unsigned,
                                 Vyx::Ptr<Vyx::NboAttrLog::In> const&) override {}
  Vyx::Ptr<Vyx::NboAttrLog::FlowOut> flowOutIs(Vyx::Ptr<Vyx::NboAttrLog::Out> const&,
                                               Vyx::ConnectDesc const&, bool,
                                               Vyx::AttributeId) override {
    return nullptr;
  }
  void doNotification(Vyx::AttributeId, void*) override {}
  void vyxDoZombieReactors(bool) override {}
  void resendReferences() override {}

  using AnyAdapter::vyxOnInit;
};

/// The notifiee through which it hears its entity.
struct ForeignReactor : Config::Notifiee {
  // Leads from the notifiee in the entity's list to the adapter behind it, which is how the lookup
  // by stream can find the adapter.
  Vyx::PtrInterface::NotifieeConst* vyxRawReactor() const override { return adapter; }
  // Not owned, so whoever sets it must keep the adapter alive. It has to be set before the entity
  // is searched for adapters.
  Vyx::Entity::VyxNboAttrLogSa* adapter = nullptr;
};

// Mounting the entity replaces an adapter of another class, as the library's own removal.
TEST_F(StateAdapter, AMountReplacesAnAdapterOfAnotherClassAndLeavesTheLinkOpen) {
  // Builds by hand the pair that a mount would make: both are bound to the config, only the
  // reactor is registered, and `vyxOnInit()` takes id 3.
  auto const foreign = makePtr<ForeignAdapter>(out);
  auto const reactor = makePtr<ForeignReactor>();
  reactor->adapter = foreign.get();
  foreign->notifierIs(config);
  reactor->notifierIs(config);
  reactor->isRegisteredNotifieeIs(true);
  foreign->vyxOnInit();
  ASSERT_EQ(config->vyxNboAttrLogSa(out), foreign);
  Vyx::Ptr<Adapter::Base> const adapter = mount(config);
  EXPECT_NE(adapter, foreign);
  EXPECT_FALSE(demuxer->closed());
  EXPECT_EQ(config->vyxNboAttrLogSa(out), adapter);
  // One adapter has taken the place of the other. It has an id of its own, so the change below
  // comes under 5 and not 3.
  EXPECT_EQ(demuxer->reactorCount(), 1U);
  config->dscpValueIs(1);
  EXPECT_RECORDS(drained(), fixed(5, 280, u32(1)));
}

TEST_F(StateAdapter, ChildrenInheritFlagsAndMayGoUnannouncedTheSecondTime) {
  // Of these flags the child takes over 0x2000000 and 0x8 but none of 0x1c00, which gives
  // 0x6100048.
  mount(config, 0x2001c08);
  auto const servers = config->hostgroupIs("a");
  EXPECT_EQ(AnyAdapter::of(servers->vyxNboAttrLogSa(out))->vyx_bitSet().value(), 0x6100048U);
  // The child is already mounted and its parent has `noAnnouncement` set, so this notification
  // writes nothing. The one record below stems from the creation.
  config->hostgroupNotify("a");
  EXPECT_RECORDS(written(), child(3, 276, text("a"), 5));

  // The bit comes from the parent's flags each time, not from those that the child had.
  AnyAdapter::of(config->vyxNboAttrLogSa(out))->vyx_bitSet().clear(Vyx::Flag::noAnnouncement);
  // With the bit cleared at the parent, the child is announced again under its old id, and its own
  // flags lose 0x2000000.
  config->hostgroupNotify("a");
  EXPECT_RECORDS(written(), child(3, 276, text("a"), 5));
  EXPECT_EQ(AnyAdapter::of(servers->vyxNboAttrLogSa(out))->vyx_bitSet().value(), 0x4100048U);
}

// The name chooses how the child is mounted. "session" does not suit an account and throws,
// "userid" is accepted but writes nothing, and "account" announces it as a child of the status.
TEST_F(StateAdapter, TheTypeMountsAChildByTheNameOfItsAttribute) {
  auto const account = status->accountIs("ops", UserId(7));
  auto const mountBy = [&](char const* name) {
    status->fwkType()->childAttrLogIs(Vyx::frameworkKey(), makePtr<Vyx::VyxAttr>(name, 0), account,
                                      out);
  };
  EXPECT_THROW(mountBy("account"), Vyx::MountException) << "the parent is not mounted";
  mount(status, 0xc00);
  EXPECT_THROW(mountBy("session"), Vyx::MountException);
  mountBy("userid");
  EXPECT_RECORDS(written());
  mountBy("account");
  EXPECT_RECORDS(written(), child(3, 258, text("ops") + u32(7), 5));
  // Of the parent's 0xc00 the child gets 0x800 but not 0x400.
  EXPECT_EQ(AnyAdapter::of(account->vyxNboAttrLogSa(out))->vyx_bitSet().value(), 0x4100840U);
}

// Going from synchronizing to synchronized removes what the peer has not confirmed in between, but
// only while the input mark is set. The pass without the mark has to come first, because the other
// one empties the list.
TEST_F(StateAdapter, SyncModesSweepOnlyUnderTheInputMark) {
  methods->methodIs(MethodIndex(0), AuthenMethod("local"));
  auto const adapter = mount(methods);
  for (std::uint32_t const mark : {0U, 0x10U}) {
    adapter->vyx_bitSet().set(mark);
    adapter->syncModeIs(Adapter::SyncMode::synchronizing);
    adapter->syncModeIs(Adapter::SyncMode::synchronized);
    EXPECT_EQ(methods->method().size(), mark ? 0U : 1U);
  }
  // What a sweep removes is not reported back to the peer.
  EXPECT_RECORDS(drained());
}

TEST_F(StateAdapter, UnderTheInputMarkTransactionsMarkChildrenAndSweepAllButSingleOnes) {
  // A new adapter closes its transactions at once: a member without an adapter here goes.
  status->accountIs("ops", UserId(1));
  auto const counters = status->countersIs();
  mount(status, Vyx::Flag::handlingInput);
  EXPECT_EQ(status->account().size(), 0U);
  // The counters have no adapter here either, yet they stay, because a single child is not swept.
  EXPECT_EQ(status->counters(), counters);

  auto const adapter = mount(config);
  // The status took id 3 and the config 5, so this list gets 7, group "a" gets 9 and group "b"
  // gets 11.
  auto const single = config->defaultLoginMethodListIs("d");
  config->hostgroupIs("a");
  auto const named = config->hostgroupIs("b");
  written();
  auto const adapterOf = [&](Vyx::Entity& child) {
    return AnyAdapter::of(child.vyxNboAttrLogSa(out));
  };
  adapter->vyx_bitSet().set(Vyx::Flag::handlingInput);
  // Starting to synchronize marks the children that are mounted here, the single one included.
  adapter->syncModeIs(Adapter::SyncMode::synchronizing);
  for (Vyx::Entity* const child :
       std::initializer_list<Vyx::Entity*>{single.get(), config->hostgroup("a").get(), named.get()})
    EXPECT_TRUE(adapterOf(*child)->vyx_bitSet().any(Vyx::Flag::resyncMark));
  adapterOf(*named)->vyx_bitSet().clear(Vyx::Flag::resyncMark); // as when the peer names it again
  adapter->vyx_bitSet().set(Vyx::Flag::handlingInput);
  adapter->syncModeIs(Adapter::SyncMode::synchronized);
  // Group "a" still had its mark and is gone, "b" had lost it and stays, and the single list stays
  // although it was marked. The stream gets only the end notice of "a", with no removal record for
  // its key.
  EXPECT_EQ(config->hostgroup().size(), 1U);
  EXPECT_EQ(config->hostgroup("b"), named);
  EXPECT_EQ(config->defaultLoginMethodList(), single);
  EXPECT_EQ(adapter->vyx_bitSet().value(), 0x4100040U);
  EXPECT_RECORDS(drained(), ended(9));
}

// For a keyed attribute the entity's present state decides what is written, not the sign of the
// id. "here" exists and is announced even under -276, while "gone" does not and is sent as a
// removal even under 276.
TEST_F(StateAdapter, ReplaysAChangeFromTheEntityWhateverTheSign) {
  config->hostgroupIs("here");
  auto const adapter = mount(config);
  Vyx::Name here("here");
  Vyx::Name gone("gone");
  // Ids that stand for no change here are ignored, the negated ids of scalars among them.
  // INT32_MIN is included because negating it overflows.
  for (int const idle : {0, 135, 258, 260, 281, -266, -274, -280, INT32_MIN})
    adapter->doNotification(idle, nullptr);
  // A scalar needs no key: its present value, 0, is read from the entity and written.
  adapter->doNotification(280, nullptr);
  adapter->doNotification(-276, &here);
  adapter->doNotification(276, &gone);
  // A keyed attribute cannot do without its key, so null raises an exception and writes nothing.
  EXPECT_THROW(adapter->doNotification(276, nullptr), Vyx::RangeException);
  EXPECT_RECORDS(drained(), fixed(3, 280, u32(0)), child(3, 276, text("here"), 5),
                 {3, -276, text("gone")});
}

} // namespace

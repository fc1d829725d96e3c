/*
 * Checks how a change to an entity travels through its wrapper to the reactors: at once, held back
 * until a drain, or replaced by a replay. The fixture wraps a config and attaches a listener that
 * writes the attribute id and key to a log; further wrappers write to the same log under a prefix,
 * so one string shows the order across them. Taking the log also empties it, so each comparison
 * covers just what came since the last one. Listeners can also run one action in the middle of a
 * report, which is how the tests change, drop or break things during delivery.
 */
#include "tests/genericif/Client.h"
#include "tests/support/Connection.h"

#include <functional>

namespace {

using namespace Aaa;
using Vyx::AttributeId;
using Vyx::GenericIfEntity;
using Vyx::Ptr;

/// Notes "<prefix><id>" or "<prefix><id>[<key>]", and then does `next` once.
struct Listener : GenericIfEntity::Reactor {
  Listener(Log& log, char const* prefix) : log(log), prefix(prefix) {}

  void onAttribute(GenericIfEntity& wrapper, AttributeId id,
                   Ptr<Vyx::GenericIf const> const& key) override {
    log.add(prefix, id, key ? '[' + show(key) + ']' : "");
    // A key is handed over with the same constness as the wrapper that reports it.
    EXPECT_TRUE(!key || key->isConst() == wrapper.isConst());
    // The action is cleared before it runs, so a change it makes can report to this same listener
    // without running it again, and an action that throws is spent as well.
    if (next)
      std::exchange(next, nullptr)();
  }

  Log& log;
  char const* prefix;
  std::function<void()> next;
};

class Delivery : public testing::Test {
protected:
  // An empty prefix selects the shared listener and a mutable wrapper; any other prefix gets a
  // listener of its own and a const wrapper. The caller must keep the returned pointer for as long
  // as the reports are wanted.
  Ptr<GenericIfEntity> watch(Ptr<Vyx::Entity> const& entity, char const* prefix = "") {
    auto watched = Vyx::dynamicPtrCast<GenericIfEntity>(wrap(entity, *prefix != '\0'));
    watched->reactorIs(*prefix == '\0' ? listener : Vyx::makePtr<Listener>(log, prefix));
    return watched;
  }

  // The order of these members matters. The listener keeps a reference to the log, and the
  // initializer of wrapper calls watch(), which uses both listener and config, so those must exist
  // first and be destroyed later.
  Log log;
  Ptr<Listener> listener = Vyx::makePtr<Listener>(log, "");
  Ptr<Config> config = configFactory("c");
  Ptr<GenericIfEntity> wrapper = watch(config);
};

TEST_F(Delivery, ReportsEachKindOfChangeAtOnce) {
  auto const status = statusFactory("s");
  auto const group = config->hostgroupIs("g");
  auto const plugin = AaaPlugin::configFactory("p");
  std::array const others = {watch(status, "s"), watch(group, "g"), watch(plugin, "p")};
  config->dscpValueIs(1);
  config->defaultLoginMethodListIs("l");
  status->useridIs(status->accountIs("al", UserId(7)));
  status->pidToSessionIs(9, status->sessionIs(SessionId(3)));
  group->memberMetadataIs({4, 4});
  group->memberEnq({});
  plugin->srcIntfNameIs(L3::VrfName("v"), "eth0");
  // The reports follow the order of the changes. Scalars and single children such as 280 and 266
  // come without a key, collections with one. Setting the metadata to {4, 4} logs nothing itself
  // but makes the enqueued member land at index 4.
  EXPECT_EQ(log.take(), "276[Name 'g'] 280 266 s258[Name 'al'] s259[UserId 7] s261[SessionId 3] "
                        "s262[U32 9] g259[U32 4] p259[VrfName 'v']");
}

TEST_F(Delivery, DefersEveryAttributeUntilTheDrain) {
  wrapper->deferredIs(true);
  config->dscpValueIs(1);
  config->hostgroupIs("a");
  config->acctMethodIs("only");
  config->hostgroupIs("b");
  config->dscpValueIs(2);
  config->shellIs("sh");
  EXPECT_EQ(log.take(), "");
  EXPECT_TRUE(wrapper->hasDeferredChanges());
  wrapper->drain();
  // Reports are merged by attribute, in the order of the first change. 280 changed twice and is
  // told once; 276 changed for "a" and "b", so its key is dropped; 273 changed once and keeps its
  // key.
  EXPECT_EQ(log.take(), "280 276 273[Name 'only'] 274");
  EXPECT_FALSE(wrapper->hasDeferredChanges());

  config->hostgroupDel("a");
  // Ending deferral delivers what was waiting, so the removal of "a" is told here and the shell
  // change after it goes straight through.
  wrapper->deferredIs(false);
  config->shellIs("ksh");
  EXPECT_EQ(log.take(), "276[Name 'a'] 274");
}

TEST_F(Delivery, TheChangeCountDoesNotWrap) {
  wrapper->deferredIs(true);
  // The counts straddle 256, where an eight-bit counter would return to 0 and then 1, making many
  // changes look like none or like a single one with a key. The bare 276 shows that many were
  // counted, even though the key was the same.
  for (int const changes : {255, 256, 257}) {
    for (int i = 0; i < changes; ++i)
      config->hostgroupNotify("g");
    wrapper->drain();
    EXPECT_EQ(log.take(), "276") << changes;
  }
}

TEST_F(Delivery, AWholeCollectionIsNeverDeferred) {
  wrapper->deferredIs(true);
  config->hostgroupIs("g");
  // The wrapper is the only one on this config, so the first notifiee is its adapter. Calling the
  // overload without a key reports the whole collection at once and leaves the waiting change of
  // "g" for the drain.
  static_cast<Config::NotifieeConst*>(config->notifiees().first())->onHostgroup();
  EXPECT_EQ(log.take(), "276");
  wrapper->drain();
  EXPECT_EQ(log.take(), "276[Name 'g']");
}

TEST_F(Delivery, WhatAReactorChangesDuringADrainIsNotLost) {
  wrapper->deferredIs(true);
  config->hostgroupIs("a");
  // A change made by the reactor is queued for the next drain and does not extend the one that is
  // running.
  listener->next = [&] { config->hostgroupIs("b"); };
  wrapper->drain();
  EXPECT_EQ(log.take(), "276[Name 'a']");
  wrapper->drain();
  EXPECT_EQ(log.take(), "276[Name 'b']");

  // Deferral has ended, so "d" overtakes "c".
  config->dscpValueIs(1);
  config->hostgroupIs("c");
  listener->next = [&] { config->hostgroupIs("d"); };
  wrapper->deferredIs(false);
  // The report of 280 runs the action, which adds "d" and is told of it immediately. The 276 that
  // was already waiting follows, now without a key.
  EXPECT_EQ(log.take(), "280 276[Name 'd'] 276");
}

TEST_F(Delivery, AReplayTakesThePlaceOfWhatWaits) {
  wrapper->deferredIs(true);
  for (char const* each : {"a", "b"})
    config->hostgroupIs(each);
  config->authzMethodIs("z");
  wrapper->replay(GenericIfEntity::changedCollections);
  // Bare ids stand for a whole attribute to be read again. 276 had two changes waiting and appears
  // once; 270 had one and keeps its key. 267 and 273 had none and are left out, whereas the replay
  // of allCollections below lists 267, 270 and 273 without keys.
  EXPECT_EQ(log.take(), "259 262 264 265 266 268 269 270[Name 'z'] 271 274 276 277 280");

  config->authzMethodIs("y");
  wrapper->replay(GenericIfEntity::allCollections);
  watch(hostGroupFactory("g"), "g")->replay(GenericIfEntity::allCollections);
  EXPECT_EQ(log.take(), "259 262 264 265 266 267 268 269 270 271 273 274 276 277 280 g259 g260");
  EXPECT_FALSE(wrapper->hasDeferredChanges());
}

TEST_F(Delivery, AnExceptionReachesTheDrainButNotTheMutator) {
  auto const second = watch(config, "second");
  auto const fail = [] { throw std::runtime_error("reactor"); };
  listener->next = fail;
  config->dscpValueIs(1);
  // The mutator returned normally although the first listener threw, and the second wrapper still
  // got its report.
  EXPECT_EQ(log.take(), "280 second280");

  // With the second wrapper off, the log below shows the first wrapper alone.
  second->hasNotificationActiveIs(false);
  wrapper->deferredIs(true);
  config->hostgroupIs("g");
  config->dscpValueIs(2);
  listener->next = fail;
  // The exception ends this drain after 276, which counts as delivered. 280 stays queued, so the
  // next drain reports it and does not repeat 276.
  EXPECT_RAISES(wrapper->drain(), std::runtime_error, "reactor");
  wrapper->drain();
  EXPECT_EQ(log.take(), "276[Name 'g'] 280");
}

TEST_F(Delivery, AReactorThatRaisesCostsTheOthersNothing) {
  auto const later = Vyx::makePtr<Listener>(log, "later");
  wrapper->reactorIs(later);
  wrapper->deferredIs(true);
  config->hostgroupIs("g");
  listener->next = [] { throw std::runtime_error("first"); };
  later->next = [] { throw std::runtime_error("second"); };
  // Both reactors are called although the first one throws. The drain raises the first exception
  // once they have run, and the second exception is dropped.
  EXPECT_RAISES(wrapper->drain(), std::runtime_error, "first");
  EXPECT_EQ(log.take(), "276[Name 'g'] later276[Name 'g']");
}

TEST_F(Delivery, ReactorsComeAndGoDuringAReport) {
  auto const leaving = Vyx::makePtr<Listener>(log, "leaving");
  wrapper->reactorIs(leaving);
  // Adding a reactor that is already there has no effect: the listener is logged once per change
  // below.
  wrapper->reactorIs(listener);
  EXPECT_RAISES(wrapper->reactorIs(nullptr), Vyx::RangeException, "null ValidPtr");
  // The reactor removed here has not had its turn yet and is skipped, while the one added has to
  // wait for the next change. Hence 280 is told once and 274 twice.
  listener->next = [&] {
    wrapper->reactorDel(leaving);
    wrapper->reactorIs(Vyx::makePtr<Listener>(log, "new"));
  };
  config->dscpValueIs(1);
  config->shellIs("sh");
  EXPECT_EQ(log.take(), "280 274 new274");
}

TEST_F(Delivery, AReactorMayDropWrappersAndTheEntity) {
  auto second = watch(config, "second");
  // The action releases the last references the test holds while attributeOp is still running on
  // the wrapper, so the call itself must keep alive what it uses. The second wrapper goes before
  // its turn and logs nothing.
  listener->next = [&] {
    second = nullptr;
    wrapper = nullptr;
    config = nullptr;
  };
  EXPECT_EQ(show(wrapper->attributeOp({276, opSet}, nullptr, list(name("g")))), "HostGroup 'g'");
  EXPECT_EQ(log.take(), "276[Name 'g']");
}

TEST_F(Delivery, AWrapperThatWasOffHearsLast) {
  auto const second = watch(config, "second");
  wrapper->hasNotificationActiveIs(false);
  config->dscpValueIs(1);
  wrapper->hasNotificationActiveIs(true);
  config->shellIs("sh");
  // Switching a wrapper off and on again puts it behind the others, so for 274 the second wrapper
  // is told first.
  EXPECT_EQ(log.take(), "second280 second274 274");
  EXPECT_FALSE(wrapper->isRegisteredNotifiee());
}

TEST_F(Delivery, TheLinksHearFirstAndTheWrappersInTheOrderOfTheirMaking) {
  auto const second = watch(config, "second");
  Connection connection;
  // The link is made after two wrappers already exist, yet it is expected at the head of the list.
  connection.replicate(config, configFactory("replica"));
  auto const third = watch(config, "third");
  std::vector<Ptr<Vyx::PtrInterface::NotifieeConst>> reactors;
  using List = Vyx::ListRaw<Vyx::Entity::NotifieeConst>;
  for (auto const* each = config->notifiees().first(); each; each = List::next(*each))
    reactors.push_back(each->vyxReactor());
  // An assertion that stops the test, because the lines below index the vector up to 3.
  ASSERT_EQ(reactors.size(), 4U);
  EXPECT_TRUE(reactors[0]->isStreamAdapter());
  EXPECT_EQ(reactors[1], wrapper);
  EXPECT_EQ(reactors[2], second);
  EXPECT_EQ(reactors[3], third);
  config->dscpValueIs(1);
  EXPECT_EQ(log.take(), "280 second280 third280");
}

TEST_F(Delivery, ARevivedZombieHasItsAdapterBackButStaysOff) {
  // Passing true marks the wrapper for deletion and takes its adapter off the entity. Passing
  // false undoes both but leaves notification inactive, so the wrapper has to be switched on again
  // before it reports.
  wrapper->vyxDoZombieReactors(true);
  EXPECT_TRUE(wrapper->vyxMarkedForDeletion());
  EXPECT_TRUE(config->notifiees().empty());
  wrapper->vyxDoZombieReactors(false);
  EXPECT_FALSE(wrapper->vyxMarkedForDeletion());
  EXPECT_EQ(config->notifiees().count(), 1U);
  EXPECT_FALSE(wrapper->hasNotificationActive());
}

TEST_F(Delivery, TheAdapterFollowsItsWrapperAndIsHarmlessWithoutIt) {
  // Holding the adapter by its own pointer lets it outlive the wrapper, so it can be called after
  // the wrapper is gone.
  Ptr<Config::NotifieeConst> const adapter =
      static_cast<Config::NotifieeConst*>(config->notifiees().first());
  EXPECT_EQ(adapter->vyxReactor(), wrapper);
  auto const other = configFactory("other");
  // From here the wrapper listens to the other config only: the change of 280 on the old one goes
  // unheard and 274 on the new one is logged.
  wrapper->notifierIs(other);
  config->dscpValueIs(1);
  other->shellIs("sh");
  wrapper = nullptr;
  adapter->onHostgroup("g");
  EXPECT_EQ(log.take(), "274");
  EXPECT_EQ(adapter->vyxReactor(), nullptr);
  EXPECT_TRUE(other->notifiees().empty());
}

TEST_F(Delivery, AWeakWrapperIsSwitchedOffWhenItsEntityEnds) {
  config->hostgroupIs("g");
  // A weak wrapper does not keep its entity alive, so releasing config below ends the entity and
  // leaves obj() null.
  wrapper->isWeakReferenceIs(true);
  config = nullptr;
  EXPECT_EQ(log.take(), "276[Name 'g']"); // and nothing of the removal
  EXPECT_FALSE(wrapper->hasNotificationActive());
  EXPECT_EQ(wrapper->obj(), nullptr);
}

} // namespace

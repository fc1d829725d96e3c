/*
 * Checks how notifiees bind to an entity, register for its notifications and come to their end,
 * through the log that small listeners write. The fixture owns one bell; the tests put ears on it,
 * ring it and compare what was logged since the last look. An ear can also be given an action to
 * run inside a callback, by which the tests unlink, drop or ring again in the middle of a walk
 * over the notifiees.
 */
#include "tests/support/Allocations.h"
#include "tests/support/Log.h"
#include "tests/support/Raises.h"

#include <Vyx.h>
#include <Vyx/core/Notification.h>
#include <Vyx/core/detail/FrameworkKeys.h>

#include <functional>

namespace {

using Vyx::makePtr;
using Vyx::Ptr;

struct Bell : Vyx::Entity {
  struct NotifieeConst : Vyx::NotifieeConstOf<Bell> {
    virtual void onRing() {}
  };

  explicit Bell(Vyx::Name name) : Entity(std::move(name)) {}
  void ring() { Vyx::notify(*this, 258, &NotifieeConst::onRing); }
};

/// Logs its letter for a ring, and after it "!id" for an exception, "0" for the bell's last
/// reference and "~" for its own end.
struct Ear : Vyx::Notifiee<Bell::NotifieeConst> {
  Ear(Log& log, char letter, Ptr<Bell> const& bell, bool forStream = false)
      : log(log), letter(letter) {
    if (forStream)
      vyxStreamAdapterIs(Vyx::frameworkKey());
    isRegisteredNotifieeIs(true);
    notifierIs(bell);
  }
  ~Ear() override { log.add(letter, '~'); }

  void onRing() override { hear(""); }
  void onZeroReferences() override { hear("0"); }
  void onNotificationException(Vyx::AttributeId id) override {
    log.add(letter, '!', id);
    // The bare throw raises the exception being handled again, so this may run only while a catch
    // block is active.
    if (rethrows)
      throw;
  }
  void hear(char const* mark) {
    log.add(letter, mark);
    // The action is moved out before it runs. It therefore runs once even if it rings the bell
    // again, and it survives if it drops the last reference to this ear; no member is touched
    // afterwards.
    if (once)
      std::exchange(once, nullptr)();
  }

  Log& log;
  char letter;
  bool rethrows = false;
  std::function<void()> once;
};

struct Notifiee : testing::Test {
  Ptr<Ear> ear(char letter, bool forStream = false) {
    return makePtr<Ear>(log, letter, bell, forStream);
  }
  Ptr<Ear> weakEar(char letter) {
    Ptr<Ear> weak = ear(letter);
    weak->isWeakReferenceIs(true);
    return weak;
  }
  std::string ring() {
    bell->ring();
    return log.take();
  }

  Log log;
  Ptr<Bell> bell = makePtr<Bell>("bell");
};
using Walk = Notifiee;

TEST_F(Notifiee, StreamAdaptersComeFirstAndTheLatestOfThemLeads) {
  auto const a = ear('a'), x = ear('X', true), b = ear('b'), y = ear('Y', true);
  EXPECT_EQ(ring(), "Y X a b");
  a->notifierIs(bell);
  a->isRegisteredNotifieeIs(true);
  EXPECT_EQ(ring(), "Y X a b");
  EXPECT_EQ(bell->notifiees().changeCount(), 4U);

  // Leaving and coming back are two changes, so three ears take the count from 4 to 10. The plain
  // ears go to the end in turn, b and then a, while the adapter X goes to the front.
  for (auto const& each : {b, a, x}) {
    each->isRegisteredNotifieeIs(false);
    each->isRegisteredNotifieeIs(true);
  }
  EXPECT_EQ(ring(), "X Y b a");
  EXPECT_EQ(bell->notifiees().count(), 4U);
  EXPECT_EQ(bell->notifiees().changeCount(), 10U);
}

TEST_F(Notifiee, HearsExactlyWhileBoundAndRegistered) {
  auto const other = makePtr<Bell>("other");
  auto const a = ear('a');
  a->notifierIs(other);
  EXPECT_EQ(ring(), "");
  EXPECT_EQ(a->name(), "other");
  other->ring();
  EXPECT_EQ(log.take(), "a");

  a->notifierIs(makePtr<Vyx::Dir>("no bell"));
  EXPECT_EQ(a->notifier(), nullptr);
  EXPECT_EQ(a->name(), "");
  EXPECT_TRUE(other->notifiees().empty());
  EXPECT_TRUE(a->isRegisteredNotifiee());

  a->isRegisteredNotifieeIs(false);
  a->notifierIs(bell);
  EXPECT_EQ(ring(), "");
  a->isRegisteredNotifieeIs(true);
  EXPECT_EQ(ring(), "a");
}

TEST_F(Notifiee, ResumingRegistersOnlyWhatWasRegistered) {
  auto const a = ear('a'), b = ear('b'), c = ear('c');
  b->isRegisteredNotifieeIs(false);
  // Suspending a twice needs only one resumption. It then joins at the end, hence c before a; b
  // was unregistered before and stays silent.
  for (auto const& each : {a, a, b})
    each->hasNotificationActiveIs(false);
  EXPECT_EQ(ring(), "c");
  for (auto const& each : {a, b})
    each->hasNotificationActiveIs(true);
  EXPECT_EQ(ring(), "c a");
}

TEST_F(Notifiee, HoldsItsNotifierUnlessItIsWeak) {
  auto const other = makePtr<Bell>("other");
  auto a = ear('a');
  EXPECT_EQ(bell->references(), 2U);
  a->isWeakReferenceIs(true);
  a->isWeakReferenceIs(true);
  // Weak by now, a has given back its reference to the first bell and takes none to the other, so
  // each is held just by its variable.
  a->notifierIs(other);
  EXPECT_EQ(bell->references(), 1U);
  EXPECT_EQ(other->references(), 1U);
  a->isWeakReferenceIs(false);
  EXPECT_EQ(other->references(), 2U);
  a = nullptr;
  weakEar('b');
  EXPECT_EQ(bell->references(), 1U);
  EXPECT_EQ(other->references(), 1U);
}

TEST_F(Notifiee, MayLetGoOfTheLastReferenceToItsNotifier) {
  auto const witness = weakEar('w');
  auto const a = ear('a');
  bell = makePtr<Bell>("next");
  // Here a holds the last reference to the first bell. It is already unbound when that bell ends,
  // so only the witness hears of it.
  a->notifierIs(bell);
  EXPECT_EQ(log.take(), "w0");
  bell = nullptr;
  a->isWeakReferenceIs(true);
  EXPECT_EQ(log.take(), "a0");
  EXPECT_EQ(a->notifier(), nullptr);
}

TEST_F(Notifiee, UnlinksItselfEvenWhenMarkedForDeletion) {
  auto const a = ear('a');
  // The temporary ear ends with this statement, so its "b~" is in the log before the ring.
  ear('b')->vyxMarkedForDeletionIs(Vyx::frameworkKey(), true);
  ASSERT_EQ(bell->notifiees().count(), 1U);
  auto const c = ear('c');
  EXPECT_EQ(ring(), "b~ a c");
}

TEST_F(Notifiee, IsUnboundWhenItsEntityEnds) {
  auto const stays = weakEar('s'), leaves = weakEar('l'), idle = weakEar('i'), fails = weakEar('f');
  leaves->once = [&] { leaves->isRegisteredNotifieeIs(false); };
  idle->isRegisteredNotifieeIs(false);
  fails->once = [] { throw std::runtime_error("no"); };
  fails->rethrows = true;
  bell = nullptr;
  // The idle ear is not registered and hears nothing, but is unbound too. The exception of f is
  // reported under id 5 and, though raised again, does not leave the assignment.
  EXPECT_EQ(log.take(), "s0 l0 f0 f!5");

  bell = makePtr<Bell>("next");
  for (auto const& each : {stays, leaves, idle, fails}) {
    EXPECT_EQ(each->notifier(), nullptr);
    each->notifierIs(bell);
  }
  EXPECT_EQ(ring(), "s f");
}

TEST_F(Notifiee, MayLiveOnTheStack) {
  {
    Ear a(log, 'a', bell);
    EXPECT_EQ(ring(), "a");
    Ear b(log, 'b', bell);
    EXPECT_EQ(ring(), "a b");
  }
  EXPECT_EQ(ring(), "b~ a~");
}

TEST_F(Walk, GoesOnAfterAnExceptionUnlessItIsRaisedAgain) {
  auto const a = ear('a'), b = ear('b');
  a->once = [] { throw 1; };
  EXPECT_EQ(ring(), "a a!258 b");

  a->once = [] { throw std::runtime_error("refused"); };
  a->rethrows = true;
  EXPECT_RAISES(bell->ring(), std::runtime_error, "refused");
  EXPECT_EQ(log.take(), "a a!258");
  EXPECT_EQ(a->references(), 1U);
  EXPECT_EQ(b->references(), 1U);
  EXPECT_EQ(bell->references(), 3U);
}

TEST_F(Walk, KeepsToItsSnapshotButSkipsWhatNobodyOwns) {
  auto a = ear('a'), unlinked = ear('u'), dropped = ear('d'), last = ear('l');
  Ptr<Ear> added;
  a->once = [&] {
    unlinked->notifierIs(nullptr);
    added = ear('n');
    a = dropped = nullptr;
    log.add("done");
  };
  // The walk holds its ears: a ends after its callback, u is still rung though unlinked, d is let
  // go without being rung, and n waits for the next ring.
  EXPECT_EQ(ring(), "a done a~ u d~ l");
  EXPECT_EQ(ring(), "l n");
}

TEST_F(Walk, TheOnlyNotifieeMayDropItselfAndTheEntity) {
  auto a = ear('a');
  a->once = [&] {
    a = nullptr;
    bell = nullptr;
    log.add("done");
  };
  EXPECT_EQ(ring(), "a done a~");
}

TEST_F(Walk, TheEntityOutlastsIt) {
  auto const a = weakEar('a'), b = weakEar('b');
  // The bell's last owner lets go here, yet b can still read its name; both hear of its end only
  // after the walk.
  a->once = [&] { bell = nullptr; };
  b->once = [&] { log.add(b->name()); };
  EXPECT_EQ(ring(), "a b bell a0 b0");
}

TEST_F(Walk, Nests) {
  auto const a = ear('a'), b = ear('b');
  a->once = [&] { bell->ring(); };
  // The outer a comes first, then the whole inner walk, a and b, and then the outer b.
  EXPECT_EQ(ring(), "a a b b");
}

TEST_F(Walk, AllocatesOnceAtMostAndOnlyBeyondEightNotifiees) {
  struct Counter : Bell::NotifieeConst {
    void onRing() override { ++rings; }
    int rings = 0;
  };
  std::vector<Ptr<Counter>> counters;
  while (counters.size() < 40) {
    auto const& counter = counters.emplace_back(new Counter);
    EXPECT_EQ(ALLOCATIONS(counter->notifierIs(bell); counter->isRegisteredNotifieeIs(true)), 0U);
    EXPECT_EQ(ALLOCATIONS(bell->ring()), counters.size() <= 8 ? 0U : 1U) << counters.size();
    EXPECT_EQ(counter->rings, 1);
  }
  EXPECT_EQ(counters.front()->rings, 40);
}

} // namespace

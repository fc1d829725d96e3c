/*
 * Follows the life of a reference-counted object through a log of three events: born, zero when
 * the last reference goes, and ended. The test object takes a pointer to itself at each of them,
 * so a count that fell to zero once too often would show as a repeated event. Other tests cover
 * assignment, the marks, pointers that refuse null, and counting from two threads.
 */
#include "tests/support/Log.h"
#include "tests/support/Raises.h"

#include <Vyx.h>
#include <Vyx/core/detail/FrameworkKeys.h>

#include <functional>
#include <thread>

namespace {

using Vyx::makePtr;
using Vyx::Ptr;

/// Takes a temporary pointer to itself at every turn of its life.
struct Thing : Vyx::PtrInterface {
  explicit Thing(Log& log) : log(log) {
    // Nothing owns the object yet: without this hold, the temporary pointer in note would be the
    // last reference and end the object inside its constructor.
    Hold const hold(*this);
    note("born");
  }
  void zeroReferencesIs(bool) override {
    note("zero");
    if (atZero)
      std::exchange(atZero, nullptr)(this);
  }
  ~Thing() override { note("ended"); }
  void note(char const* event) { Ptr<Thing>(this)->log.add(event); }

  Log& log;
  std::function<void(Thing*)> atZero;
  Ptr<Thing> next;
};

TEST(Ptr, TheLastReferenceEndsTheObjectOnce) {
  Log log;
  Ptr<Thing> first(new Thing(log));
  EXPECT_EQ(first->references(), 1U);
  Ptr<Vyx::PtrInterface const> base = first;
  EXPECT_EQ(base, first);
  EXPECT_EQ(Vyx::dynamicPtrCast<Thing const>(base), first);
  EXPECT_EQ(Vyx::dynamicPtrCast<Vyx::Dir const>(base), nullptr);

  Ptr<Thing> second = std::move(first);
  EXPECT_EQ(second->references(), 2U);
  second.reset();
  EXPECT_EQ(log.take(), "born");
  base = nullptr;
  EXPECT_EQ(log.take(), "zero ended");
}

TEST(Ptr, MayBeAssignedWhatOnlyItsOldObjectHolds) {
  Log log;
  auto head = makePtr<Thing>(log);
  head->next = makePtr<Thing>(log);
  // The right side lives in the object that this assignment ends, so the new reference must be
  // taken before the old one is given back.
  head = head->next;
  EXPECT_EQ(log.take(), "born born zero ended");
  EXPECT_EQ(head->references(), 1U);
}

TEST(Ptr, AReferenceKeptAtZeroSavesTheObjectButAnExceptionDoesNot) {
  Log log;
  Ptr<Thing> saved;
  // The temporary owner goes at the end of the statement, and the action then stores a new
  // reference, so "ended" is missing from the log below.
  makePtr<Thing>(log)->atZero = [&](Thing* thing) { saved = thing; };
  EXPECT_EQ(log.take(), "born zero");
  EXPECT_EQ(saved->references(), 1U);

  saved->atZero = [](Thing*) { throw std::runtime_error("too late"); };
  saved = nullptr;
  EXPECT_EQ(log.take(), "zero ended");
}

TEST(Ptr, TheMarksAreNoPartOfTheCount) {
  Log log;
  auto thing = makePtr<Thing>(log);
  EXPECT_TRUE(thing->hasNotificationActive());
  EXPECT_FALSE(thing->vyxMarkedForDeletion());
  thing->hasNotificationActiveIs(false);
  thing->vyxMarkedForDeletionIs(Vyx::frameworkKey(), true);
  thing->vyxMarkedForDeletionIs(Vyx::frameworkKey(), true);
  EXPECT_FALSE(thing->hasNotificationActive());
  EXPECT_TRUE(thing->vyxMarkedForDeletion());
  EXPECT_EQ(thing->references(), 1U);
  thing = nullptr;
  EXPECT_EQ(log.take(), "born zero ended");
}

TEST(Ptr, AValidPtrIsNeverEmpty) {
  EXPECT_RAISES(Vyx::ValidPtr<Thing>{Ptr<Thing>()}, Vyx::RangeException, "null ValidPtr");
  Log log;
  Vyx::ValidPtr<Thing> valid = makePtr<Thing>(log);
  EXPECT_RAISES(valid = Ptr<Thing>(), Vyx::RangeException, "null ValidPtr");
  EXPECT_TRUE(valid);

  auto const takeBase = [](Vyx::ValidPtr<Vyx::PtrInterface> const& base) { return base.get(); };
  EXPECT_EQ(takeBase(valid), valid.get());
  EXPECT_RAISES(takeBase(Ptr<Thing>()), Vyx::RangeException, "null ValidPtr");
}

TEST(Ptr, CountsSurviveThreadsWhileTheSwitchIsOn) {
  Log log;
  auto const thing = makePtr<Thing>(log);
  Vyx::String8 const text = "shared";
  auto const copyOften = [&] {
    for (int round = 0; round < 100; ++round)
      std::vector const copies(1000, std::pair(thing, text));
  };
  // The switch is set before the second thread starts and cleared after it is joined, so it does
  // not change while both are counting.
  Vyx::VFPtrInterface::enableThreadSafePointers = true;
  std::thread other(copyOften);
  copyOften();
  other.join();
  Vyx::VFPtrInterface::enableThreadSafePointers = false;
  EXPECT_EQ(thing->references(), 1U);
  EXPECT_EQ(text, "shared");
}

} // namespace

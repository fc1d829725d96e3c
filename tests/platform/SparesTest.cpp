// How a thread keeps the blocks of the value wrappers that it lets go, and gives them back.
#include "tests/support/Allocations.h"

#include <Vyx.h>
#include <Vyx/reflect/Spares.h>

#include <gtest/gtest.h>

#include <pthread.h>
#include <thread>
#include <vector>

#ifdef UNDER_ASAN
extern "C" int __asan_address_is_poisoned(void const volatile* address);
#endif

namespace {

using Boxes = std::vector<Vyx::Ptr<Vyx::GenericIf>>;
using Vyx::Spares;

constexpr std::ptrdiff_t kept = Spares::kept;
/// The wrappers of 64-bit floats take larger blocks than those of 32-bit numbers on a 64-bit
/// machine. On a 32-bit one both fit the same blocks.
constexpr bool floatsApart = sizeof(void*) == 8;

/// Wraps 0, 1, 2... in each slot.
void fill(Boxes& boxes) {
  for (std::size_t n = 0; n < boxes.size(); ++n)
    boxes[n] = Vyx::wrap(static_cast<std::uint32_t>(n));
}
void empty(Boxes& boxes) {
  for (auto& box : boxes)
    box = nullptr;
}

/// The first block that a thread keeps arms what frees them when it ends. The box answered takes
/// the block again, so that the thread keeps nothing.
Vyx::Ptr<Vyx::GenericIf> arm() {
  Vyx::wrap(0U);
  return Vyx::wrap(0U);
}

/// Runs `action` in a thread of its own, which keeps nothing yet.
void inNewThread(auto const& action) {
  std::thread([&] {
    auto const armed = arm();
    action();
  }).join();
}

TEST(Spares, AThreadKeepsAFewBlocksOfEachSizeAndMakesItsNextWrappersInThem) {
  inNewThread([] {
    Boxes ten(10);
    Boxes few(kept + 1);
    EXPECT_EQ(ALLOCATIONS(fill(ten)), 10U);
    EXPECT_EQ(heapUseOf([&] { empty(ten); }).blocksKept, kept - 10);
    few.pop_back();
    EXPECT_EQ(ALLOCATIONS(fill(few)), 0U);
    std::uint32_t sum = 0;
    for (auto const& box : few)
      sum += Vyx::unwrap<std::uint32_t>(*box);
    EXPECT_EQ(sum, 6U);
    few.emplace_back();
    EXPECT_EQ(ALLOCATIONS(few.back() = Vyx::wrap(7U)), 1U);
    EXPECT_EQ(heapUseOf([&] { empty(few); }).blocksKept, -1);

    // A wrapper of another size has blocks of its own.
    if (!floatsApart)
      return;
    Boxes seconds(6);
    EXPECT_EQ(ALLOCATIONS(for (auto& box : seconds) box = Vyx::wrap(1.5)), 6U);
    EXPECT_EQ(heapUseOf([&] { empty(seconds); }).blocksKept, kept - 6);
    EXPECT_EQ(ALLOCATIONS(fill(ten)), 10U - kept);
    EXPECT_EQ(ALLOCATIONS(for (auto& box : seconds) box = Vyx::wrap(2.5)), 6U - kept);
  });
}

/// The end of a thread, seen by a key of the thread library made after the library's own, whose
/// destructor therefore runs after the one that frees the blocks.
struct AtThreadEnd {
  static void ended(void*) {
    keptAtEnd = heapUse().blocksKept - atStart;
    // What ends later still is freed at once.
    lateRelease = heapUseOf([] { Vyx::wrap(7.5); }).blocksKept;
  }

  static inline pthread_key_t const key = [] {
    pthread_key_t made{};
    EXPECT_EQ(pthread_key_create(&made, ended), 0);
    return made;
  }();
  static inline int mark = 0;
  /// What the thread had allocated before it kept anything.
  static inline std::ptrdiff_t atStart = 0;
  static inline std::ptrdiff_t keptAtEnd = -1;
  static inline std::ptrdiff_t lateRelease = -1;
  static inline std::ptrdiff_t keptInThread = -1;
};

/// Owns all the blocks that it allocates: a std::thread would free its parent's here.
void* keepSome(void*) {
  pthread_setspecific(AtThreadEnd::key, &AtThreadEnd::mark);
  AtThreadEnd::atStart = heapUse().blocksKept;
  {
    Boxes ten(10);
    fill(ten);
  }
  Vyx::wrap(1.5);
  AtThreadEnd::keptInThread = heapUse().blocksKept - AtThreadEnd::atStart;
  return nullptr;
}

TEST(Spares, AThreadFreesWhatItKeptWhenItEnds) {
  pthread_t thread{};
  ASSERT_EQ(pthread_create(&thread, nullptr, keepSome, nullptr), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  EXPECT_EQ(AtThreadEnd::keptInThread, kept + (floatsApart ? 1 : 0));
  EXPECT_EQ(AtThreadEnd::keptAtEnd, 0);
  EXPECT_EQ(AtThreadEnd::lateRelease, 0);
}

TEST(Spares, AWrapperThatEndsInAnotherThreadIsKeptThere) {
  Boxes made(10);
  fill(made);
  Vyx::VFPtrInterface::enableThreadSafePointers = true;
  inNewThread([&] {
    EXPECT_EQ(heapUseOf([&] { empty(made); }).blocksKept, kept - 10);
    Boxes few(kept);
    EXPECT_EQ(ALLOCATIONS(fill(few)), 0U);
  });
  // Both threads make and let go of wrappers at once, each in its own blocks.
  auto const churn = [] {
    Boxes boxes(7);
    for (std::size_t round = 0; round < 1000; ++round) {
      boxes.resize(round % 7);
      fill(boxes);
      for (std::size_t n = 0; n < boxes.size(); ++n)
        ASSERT_EQ(Vyx::unwrap<std::uint32_t>(*boxes[n]), n);
      empty(boxes);
    }
  };
  std::thread other(churn);
  churn();
  other.join();
  Vyx::VFPtrInterface::enableThreadSafePointers = false;
}

#ifdef UNDER_ASAN
TEST(Spares, AKeptBlockMayNotBeTouched) {
  inNewThread([] {
    Vyx::Ptr<Vyx::GenericIf> box = Vyx::wrap(1U);
    auto const* const block = reinterpret_cast<char const*>(box.get());
    box = nullptr;
    for (std::size_t at = 0; at < Spares::step; ++at)
      EXPECT_TRUE(__asan_address_is_poisoned(block + at)) << at;
    box = Vyx::wrap(2U);
    EXPECT_EQ(reinterpret_cast<char const*>(box.get()), block);
    EXPECT_FALSE(__asan_address_is_poisoned(block));
  });
}
#endif

} // namespace

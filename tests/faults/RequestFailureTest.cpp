// Requests through the generic interface while one allocation fails, at each point in turn, in a
// thread that starts with no spare blocks and keeps a few once answers go.
#include "tests/faults/FailingAllocator.h"

#include <Aaa.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Op = Vyx::GenericIf::AttributeOp;
using Wrapper = Vyx::Ptr<Vyx::GenericIf>;

struct Outcome {
  bool failed = false;
  std::uint32_t setsDone = 0;
  std::uint32_t lastSet = 0;
  std::uint32_t readsDone = 0;
  std::uint32_t readsBefore = 0;
};

/// Sets and reads a counter, holding more answers at once than a thread keeps, so that blocks are
/// taken from the spares, from the heap, and given back to both.
Outcome requestFailing(Aaa::Counters& counters, std::size_t nth) {
  Outcome outcome;
  std::thread([&] {
    FailingAllocator::failNth(nth);
    try {
      FailingAllocator::Counting const counting;
      Wrapper const wrapper = Vyx::wrap(Vyx::Ptr<Aaa::Counters>(&counters));
      Op const set{wrapper->attributeId("authzDenied"), Op::opSet};
      Op const get{set.attributeId, Op::opGet};
      outcome.readsBefore = counters.readCount();
      for (std::uint32_t round = 1; round <= 3; ++round) {
        std::vector<Wrapper> answers;
        for (std::uint32_t n = 1; n <= 6; ++n) {
          std::uint32_t const value = 10 * round + n;
          wrapper->attributeOp(set, nullptr, Vyx::wrap(value));
          outcome.lastSet = value;
          ++outcome.setsDone;
          // A get reads before its answer is made, which may fail.
          ++outcome.readsDone;
          answers.push_back(wrapper->attributeOp(get, nullptr, nullptr));
          EXPECT_EQ(Vyx::unwrap<std::uint32_t>(*answers.back()), value);
        }
        for (std::uint32_t n = 1; n <= 6; ++n)
          EXPECT_EQ(Vyx::unwrap<std::uint32_t>(*answers[n - 1]), 10 * round + n);
      }
    } catch (std::bad_alloc const&) {
      outcome.failed = true;
    }
    EXPECT_EQ(outcome.failed, FailingAllocator::hasFailed());
    // What the thread keeps is sound after the failure.
    Wrapper const again = Vyx::wrap(Vyx::Ptr<Aaa::Counters>(&counters));
    Op const set{again->attributeId("authzDenied"), Op::opSet};
    again->attributeOp(set, nullptr, Vyx::wrap(99U));
    ++outcome.setsDone;
    outcome.lastSet = 99;
    ++outcome.readsDone;
    EXPECT_EQ(Vyx::unwrap<std::uint32_t>(
                  *again->attributeOp({set.attributeId, Op::opGet}, nullptr, nullptr)),
              99U);
  }).join();
  return outcome;
}

TEST(RequestFailure, NoSetOrAnswerIsLostOrCountedTwice) {
  std::size_t nth = 1;
  for (;; ++nth) {
    SCOPED_TRACE(nth);
    auto const counters = Aaa::countersFactory();
    Outcome const outcome = requestFailing(*counters, nth);
    // Only the gets count as reads, and a set that fails steps no version.
    EXPECT_EQ(counters->readCount() - outcome.readsBefore, outcome.readsDone);
    EXPECT_EQ(counters->version(), outcome.setsDone);
    EXPECT_EQ(counters->authzDenied(), outcome.lastSet);
    if (!outcome.failed)
      break;
  }
  EXPECT_GT(nth, 3U) << "the wrapper, its adapter and the first answers allocate";
}

} // namespace

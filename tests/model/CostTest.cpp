// What the operations allocate, and that they hold up at a million members. Work that grew faster
// than the number of members would not finish here, and a nested release would overflow the stack.
#include "tests/support/Allocations.h"

#include <Aaa.h>

#include <gtest/gtest.h>

namespace {

using namespace Aaa;

constexpr std::uint32_t million = 1'000'000;

TEST(Cost, SettersAndLookupsAllocateNothing) {
  // The name is long so that a copy of it that needed a buffer of its own would show up in the
  // counts.
  Vyx::Name const name = "a name too long to fit into any small string";
  auto const status = statusFactory("status");
  auto const account = status->accountIs(name, UserId(7));
  auto const session = status->sessionIs(SessionId(1));
  auto const property = session->propertyIs(name);
  // The attribute and the userid entry exist before counting starts, so the measured setters
  // replace a value instead of creating an entry.
  property->attrIs(name, "old");
  status->useridIs(account);

  EXPECT_EQ(ALLOCATIONS(session->sessionPidIs(1); session->ttyIs(name)), 0U);
  EXPECT_EQ(ALLOCATIONS(session->accountIs(account); property->attrIs(name, name)), 0U);
  EXPECT_EQ(ALLOCATIONS(status->account(name); status->accountIs(name, UserId(7))), 0U);
  // The first lookup hits and the second misses, since pid 1 was set on the session but never
  // entered in the status index.
  EXPECT_EQ(ALLOCATIONS(status->userid(UserId(7)); status->pidToSession(1)), 0U);
  EXPECT_EQ(ALLOCATIONS(property->attr(name); session->tty()), 0U);
}

TEST(Cost, ANewMemberIsOneAllocationWhateverCollectionsItHas) {
  auto const status = statusFactory("status");
  auto const group = hostGroupFactory("group");
  EXPECT_EQ(ALLOCATIONS(statusFactory({})), 1U);
  EXPECT_EQ(ALLOCATIONS(status->sessionIs(SessionId(1))), 1U);
  EXPECT_EQ(ALLOCATIONS(status->pidToSessionIs(1, status->session(SessionId(1)))), 1U);
  EXPECT_EQ(ALLOCATIONS(group->memberEnq({})), 1U);
}

TEST(Cost, AMillionSessionsComeAndGo) {
  HeapUse const use = heapUseOf([] {
    auto const status = statusFactory("status");
    for (std::uint32_t id = 0; id < million; ++id)
      status->sessionIs(SessionId(id));
    auto const lookUp = [&] {
      for (std::uint32_t id = 0; id < million; id += 10)
        ASSERT_TRUE(status->session(SessionId(id)));
    };
    // The loop sits in a lambda of its own because a failing ASSERT_TRUE returns from the function
    // around it.
    EXPECT_EQ(ALLOCATIONS(lookUp()), 0U);
  });
  // The status dies at the end of the measured lambda, so its million sessions must have given
  // back their blocks by now.
  EXPECT_EQ(use.blocksKept, 0);
}

TEST(Cost, AMillionQueueMembersComeAndGo) {
  HostGroupMember const member;
  HeapUse const use = heapUseOf([&] {
    auto const group = hostGroupFactory("group");
    for (std::uint32_t index = 0; index < million; ++index)
      group->memberEnq(member);
    // Removes 100,000 members at 500,000, 500,005 and so on up to 999,995. The tail at 999,999
    // stays, so these are removals from the middle.
    for (std::uint32_t index = million / 2; index < million; index += 5)
      group->memberDel(index);
    EXPECT_EQ(group->member().size(), 900'000U);
  });
  EXPECT_EQ(use.blocksKept, 0);
}

} // namespace

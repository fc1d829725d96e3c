// A link's adapter that the host binds to no entity, or to another one, when memory runs out.
#include "tests/faults/FailingAllocator.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"

#include <gtest/gtest.h>

namespace {

using Vyx::Ptr;
using Adapter = Vyx::Entity::VyxNboAttrLogSa;

struct Outcome {
  std::size_t allocations = 0;
  bool raised = false;
  bool closed = false;
};

/// Unbinds a session's adapter at the mirror, or binds it to another session, and binds it back,
/// with the `nth` allocation failing, while the publisher's changes wait on the wire.
Outcome rebindFailing(bool elsewhere, std::size_t nth) {
  auto const source = Vyx::makePtr<Aaa::Status>("status");
  auto const replica = Vyx::makePtr<Aaa::Status>("status");
  source->sessionIs(Aaa::SessionId(1))->ttyIs("console");
  Connection links;
  links.replicate(source, replica);
  source->session(Aaa::SessionId(1))->ttyIs("vty0");
  source->accountIs("ann", Aaa::UserId(1));
  Connection::carry(links.standby, links.active);
  Ptr<Aaa::Session> const session = replica->session(Aaa::SessionId(1));
  Ptr<Adapter> const adapter = session->vyxNboAttrLogSa(links.standby.demuxer().out());
  auto const other = Vyx::makePtr<Aaa::Session>(Aaa::SessionId(1));

  Outcome outcome;
  FailingAllocator::failNth(nth);
  try {
    FailingAllocator::Counting const counting;
    adapter->notifierIs(elsewhere ? other : nullptr);
    adapter->notifierIs(session);
  } catch (std::bad_alloc const&) {
    outcome.raised = true;
  }
  outcome.allocations = FailingAllocator::counted();
  FailingAllocator::failNth(0);
  outcome.closed = links.standby.closed();
  EXPECT_EQ(session->tty(), "console") << "what waits on the wire is not applied";
  Connection again;
  again.replicate(source, replica);
  EXPECT_EQ(difference(source, replica), "");
  return outcome;
}

// Closing the link allocates nothing, so no failure can leave it open.
TEST(UnboundAdapter, ClosesTheLinkWithoutAllocatingAndRaisesNothing) {
  for (bool const elsewhere : {false, true}) {
    SCOPED_TRACE(elsewhere ? "bound to another session" : "bound to none");
    for (std::size_t const nth : {0U, 1U}) {
      Outcome const outcome = rebindFailing(elsewhere, nth);
      EXPECT_EQ(outcome.allocations, 0U);
      EXPECT_FALSE(outcome.raised);
      EXPECT_TRUE(outcome.closed);
    }
  }
}

} // namespace

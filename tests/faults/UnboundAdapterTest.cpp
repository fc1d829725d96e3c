// A link's adapter that the host binds to no entity or to another one, removes or remounts, when
// memory runs out.
#include "tests/faults/FailingAllocator.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"
#include "tests/support/Reactor.h"

#include <gtest/gtest.h>

namespace {

using Vyx::Ptr;
using Adapter = Vyx::Entity::VyxNboAttrLogSa;

enum class Call {
  unbind,
  bindElsewhere,
  unbindReactor,
  bindReactorElsewhere,
  remountOffTheLink,
  unmount,
  remove
};

struct Outcome {
  std::size_t allocations = 0;
  bool raised = false;
  bool closed = false;
};

/// Carries out the call at the mirror on a session's adapter, while the publisher's changes wait
/// on the wire, with the `nth` allocation failing. A binding is undone again.
Outcome callFailing(Call call, std::size_t nth) {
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
  auto const bareStream = Vyx::makePtr<Vyx::NboAttrLog::Out>();
  Vyx::Entity::NotifieeConst& reactor = reactorOf(*session, *adapter);

  Outcome outcome;
  FailingAllocator::failNth(nth);
  try {
    FailingAllocator::Counting const counting;
    switch (call) {
    case Call::unbind:
    case Call::bindElsewhere:
      adapter->notifierIs(call == Call::unbind ? nullptr : other);
      adapter->notifierIs(session);
      break;
    case Call::unbindReactor:
    case Call::bindReactorElsewhere:
      reactor.notifierIs(call == Call::unbindReactor ? nullptr : other);
      break;
    case Call::remountOffTheLink: adapter->doRemountSelf(bareStream); break;
    case Call::unmount: adapter->doRemountSelf(nullptr); break;
    case Call::remove: session->vyxNboAttrLogSaDel(links.standby.demuxer().out()); break;
    }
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
  for (Call const call :
       {Call::unbind, Call::bindElsewhere, Call::unbindReactor, Call::bindReactorElsewhere,
        Call::remountOffTheLink, Call::unmount, Call::remove}) {
    SCOPED_TRACE(static_cast<int>(call));
    for (std::size_t const nth : {0U, 1U}) {
      Outcome const outcome = callFailing(call, nth);
      EXPECT_EQ(outcome.allocations, 0U);
      EXPECT_FALSE(outcome.raised);
      EXPECT_TRUE(outcome.closed);
    }
  }
}

} // namespace

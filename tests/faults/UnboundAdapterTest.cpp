// An adapter that is bound again after it passed records over, when memory runs out.
#include "tests/faults/FailingAllocator.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"

#include <gtest/gtest.h>

namespace {

TEST(UnboundAdapter, ARequestThatCannotBeWrittenClosesTheLink) {
  auto const source = Vyx::makePtr<Aaa::Status>("status");
  auto const replica = Vyx::makePtr<Aaa::Status>("status");
  Connection links;
  links.replicate(source, replica);
  Vyx::Ptr<Vyx::Entity::VyxNboAttrLogSa> const adapter =
      replica->vyxNboAttrLogSa(links.standby.demuxer().out());
  adapter->notifierIs(nullptr);
  source->accountIs("ann", Aaa::UserId(1));
  links.drain();
  Vyx::NboAttrLog::Out& out = *links.standby.demuxer().out();
  // Leaves less than a record's room in the storage, which holds half a buffer and two records
  // beyond the buffer, so that the request must grow it.
  std::size_t const full =
      Vyx::NboAttrLog::Out::defaultBufferBytes * 3 / 2 + Vyx::NboAttrLog::Wire::maxRecordBytes + 16;
  while (out.pending().size() < full)
    out.putString(std::string(std::min<std::size_t>(full - out.pending().size(), 100'000), '-'));

  bool raised = false;
  FailingAllocator::failNth(1);
  try {
    FailingAllocator::Counting const counting;
    adapter->notifierIs(replica);
  } catch (std::bad_alloc const&) {
    raised = true;
  }
  FailingAllocator::failNth(0);
  EXPECT_TRUE(raised);
  EXPECT_TRUE(links.standby.closed());
  Connection().replicate(source, replica);
  EXPECT_EQ(difference(source, replica), "");
}

} // namespace

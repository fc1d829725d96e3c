// How much each output() hands over while much is owed: few calls, each with much to carry.
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Aaa::SessionId;
using Vyx::Ptr;
using Link = Vyx::NboAttrLog::Link;

constexpr std::uint32_t sessions = 1'000;

Ptr<Aaa::Status> withSessions() {
  auto status = Aaa::statusFactory("status");
  for (std::uint32_t id = 0; id < sessions; ++id) {
    Ptr<Aaa::Session> const session = status->sessionIs(SessionId(id));
    session->ttyIs("vty" + std::to_string(id));
    session->remoteHostIs("workstation");
    session->propertyIs("p")->attrIs("priv-lvl", "15");
  }
  return status;
}

/// Carries until both ends are silent, and answers how many bytes each of the active end's outputs
/// handed over, leaving out those that were empty.
std::vector<std::size_t> handedOver(Connection& links) {
  std::vector<std::size_t> sizes;
  for (;;) {
    std::size_t const back = Connection::carry(links.standby, links.active);
    std::size_t const forth = Connection::carry(links.active, links.standby);
    if (forth != 0)
      sizes.push_back(forth);
    else if (back == 0)
      return sizes;
  }
}

/// Every output but the last carries at least `least` bytes.
void expectPaced(std::vector<std::size_t> const& sizes, std::size_t least) {
  ASSERT_GT(sizes.size(), 1U);
  auto const shortOnes = std::count_if(sizes.begin(), sizes.end() - 1,
                                       [least](std::size_t each) { return each < least; });
  EXPECT_EQ(shortOnes, 0) << "of " << sizes.size() << " outputs, the smallest carrying "
                          << *std::min_element(sizes.begin(), sizes.end() - 1);
}

TEST(Pacing, EachOutputHandsOverHalfTheBufferOrAllThatIsOwed) {
  struct Case {
    std::size_t bufferBytes;
    std::size_t half;
  };
  // The smallest buffer is 64 KiB.
  for (Case const each :
       {Case{1, 32768}, {40'000, 32768}, {65536, 32768}, {100'000, 50'000}, {0x40000, 0x20000}}) {
    SCOPED_TRACE(each.bufferBytes);
    Ptr<Aaa::Status> const source = withSessions();
    Ptr<Aaa::Status> const replica = Aaa::statusFactory("replica");
    Connection links(each.bufferBytes);
    links.active.publish("root", source, Link::Access::readOnly);
    links.standby.mirror("root", replica);
    expectPaced(handedOver(links), each.half);
    EXPECT_TRUE(links.standby.synced("root"));
    EXPECT_EQ(difference(source, replica), "");

    // Changes that find the buffer full wait for later outputs.
    for (auto const& session : source->session()) {
      session->remoteHostIs(std::string(200, 'h'));
      session->sessionPidIs(1);
    }
    expectPaced(handedOver(links), each.half);
    EXPECT_EQ(difference(source, replica), "");
  }
}

} // namespace

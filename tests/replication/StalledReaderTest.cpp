// Logins and logouts go on while the mirror reads nothing.
#include "tests/support/Allocations.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using Aaa::SessionId;
using Vyx::Ptr;

constexpr std::uint32_t liveSessions = 200;

/// A status with a steady number of sessions, each with its own account, that come and go.
struct Logins {
  Logins() {
    for (std::uint32_t login = 0; login < liveSessions; ++login)
      logIn(*source);
  }

  void logIn(Aaa::Status& status) {
    std::uint32_t const id = next++;
    auto const account = status.accountIs("user" + std::to_string(id), Aaa::UserId(id));
    status.useridIs(account);
    auto const session = status.sessionIs(SessionId(id));
    session->accountIs(account);
    session->ttyIs("vty" + std::to_string(id));
    session->propertyIs("p")->attrIs("role", "admin");
    status.pidToSessionIs(id, session);
    live.push_back(id);
  }
  /// The oldest of those that come and go.
  void logOut(Aaa::Status& status) {
    std::uint32_t const id = live.front();
    live.pop_front();
    status.pidToSessionDel(id);
    status.sessionDel(SessionId(id));
    status.useridDel(Aaa::UserId(id));
    status.accountDel("user" + std::to_string(id));
  }
  /// The oldest that come and go stay for good.
  void keep(std::uint32_t sessions) {
    kept.assign(live.begin(), live.begin() + sessions);
    live.erase(live.begin(), live.begin() + sessions);
  }
  /// The sending end goes on writing what it can; nobody takes it.
  void churn(std::uint32_t logins) {
    for (std::uint32_t login = 0; login < logins; ++login) {
      logOut(*source);
      logIn(*source);
      links.active.output();
    }
  }

  /// Carries all there is, and answers the bytes that the sending end wrote after those that
  /// waited.
  std::size_t catchUp() {
    std::size_t const waiting = links.active.output().size();
    return links.drain() - waiting;
  }

  Ptr<Aaa::Status> source = Aaa::statusFactory("status");
  Ptr<Aaa::Status> replica = Aaa::statusFactory("status");
  Connection links;
  std::uint32_t next = 0;
  std::deque<std::uint32_t> live;
  /// The sessions that stay.
  std::vector<std::uint32_t> kept;
};

/// The bytes of a first transfer of `source`.
std::size_t firstTransferOf(Ptr<Aaa::Status> const& source) {
  Connection links;
  links.active.publish("root", source, Connection::Link::Access::readOnly);
  links.standby.mirror("root", Aaa::statusFactory("status"));
  return links.drain();
}

TEST(StalledReader, TheSendingEndHoldsNoMoreForMoreChurn) {
  Logins logins;
  logins.links.replicate(logins.source, logins.replica);
  logins.churn(10'000);
  std::ptrdiff_t const after10000 = heapUse().blocksKept;
  logins.churn(40'000);
  std::ptrdiff_t const after50000 = heapUse().blocksKept;
  // Four collections change, and the marks of each stay below its 200 members and 64.
  EXPECT_LT(after50000 - after10000, 1'056);
}

// The mirror's host binds its root's adapter to no entity, which closes that end at once and lets
// go of every adapter there. The publisher's end is left as a host finds it until it hears that the
// connection has gone: its reader has stalled.
TEST(StalledReader, AnUnboundMirrorHoldsNothingAndThePublisherNoMoreForMoreChurn) {
  Logins logins;
  logins.links.replicate(logins.source, logins.replica);
  Ptr<Vyx::Entity::VyxNboAttrLogSa> const adapter =
      logins.replica->vyxNboAttrLogSa(logins.links.standby.demuxer().out());
  adapter->notifierIs(nullptr);
  EXPECT_TRUE(logins.links.standby.closed());
  EXPECT_EQ(logins.links.standby.demuxer().reactorCount(), 0U);
  logins.churn(20'000);
  std::ptrdiff_t const after20000 = heapUse().bytesKept;
  logins.churn(80'000);
  std::ptrdiff_t const after100000 = heapUse().bytesKept;
  EXPECT_LT(after100000 - after20000, 65'536);

  adapter->notifierIs(logins.replica);
  EXPECT_EQ(heapUse().bytesKept, after100000) << "binding it again keeps nothing";
  std::ptrdiff_t const linked = heapUse().bytesKept;
  logins.links.active.unmount("root");
  EXPECT_EQ(logins.links.active.demuxer().reactorCount(), 0U);
  EXPECT_LT(heapUse().bytesKept, linked) << "the publisher lets go once its host unmounts";
}

TEST(StalledReader, TheCatchUpCostsAboutAFirstTransferAndKeepsTheSurvivors) {
  Logins logins;
  logins.links.replicate(logins.source, logins.replica);
  logins.keep(liveSessions / 2);
  std::vector<Ptr<Aaa::Session>> survivors;
  for (std::uint32_t const id : logins.kept)
    survivors.push_back(logins.replica->session(SessionId(id)));
  logins.churn(20'000);

  std::size_t const catchUp = logins.catchUp();
  EXPECT_TRUE(logins.links.standby.synced("root"));
  EXPECT_EQ(difference(logins.source, logins.replica), "");
  for (Ptr<Aaa::Session> const& survivor : survivors)
    EXPECT_EQ(logins.replica->session(survivor->id()), survivor) << survivor->id().value();
  EXPECT_LE(catchUp, 2 * firstTransferOf(logins.source));
}

} // namespace

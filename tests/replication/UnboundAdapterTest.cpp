// A host binds an adapter to no entity while the peer's records arrive, and binds it again later.
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"
#include "tests/support/Raises.h"

#include <functional>

namespace {

using Aaa::SessionId;
using Aaa::UserId;
using Vyx::makePtr;
using Vyx::Ptr;
using Access = Vyx::NboAttrLog::Link::Access;
using Link = Vyx::NboAttrLog::Link;

/// The adapter of `entity` on the link. Once it is bound to no entity, only a reference finds it.
Vyx::ValidPtr<Vyx::Entity::VyxNboAttrLogSa> adapterOn(Link const& link, Vyx::Entity& entity) {
  return entity.vyxNboAttrLogSa(link.demuxer().out());
}

void fill(Aaa::Status& status) {
  auto const ann = status.accountIs("ann", UserId(1));
  ann->authenMethodIs("local");
  status.accountIs("old", UserId(9));
  status.useridIs(ann);
  auto const session = status.sessionIs(SessionId(1));
  session->accountIs(ann);
  session->propertyIs("p")->attrIs("k", "v");
  status.pidToSessionIs(100, session);
  status.countersIs()->authnSuccessIs(4);
}

/// What one end does while the other end's adapter is bound to no entity. `writer` is the root of
/// that end, and `link` its link.
struct Change {
  char const* what;
  std::function<void(Aaa::Status& writer, Link const& link)> make;
};

std::vector<Change> const changes = {
    {"a new account that changes again and is resent whole",
     [](Aaa::Status& writer, Link const& link) {
       auto const bob = writer.accountIs("bob", UserId(2));
       bob->authenMethodIs("radius");
       bob->authenMethodIs("tacacs");
       adapterOn(link, writer)->resend(258);
     }},
    {"a new session with a child of its own, that names a new account",
     [](Aaa::Status& writer, Link const&) {
       auto const cy = writer.accountIs("cy", UserId(3));
       auto const session = writer.sessionIs(SessionId(2));
       session->accountIs(cy);
       session->propertyIs("q")->attrIs("k", "w");
       writer.useridIs(cy);
       writer.pidToSessionIs(200, session);
     }},
    {"removals of a member and of a single child",
     [](Aaa::Status& writer, Link const&) {
       writer.accountDel("old");
       writer.countersDel();
     }},
    {"a member removed and made again under the same key",
     [](Aaa::Status& writer, Link const&) {
       writer.accountDel("old");
       writer.accountIs("old", UserId(10))->authenMethodIs("new");
     }},
};

/// The source is published on `links`; `unbound` is the end whose root adapter is bound to no
/// entity while the other end changes its root.
struct Unbound : testing::Test, Connection {
  void replicate(Access access) {
    fill(*source);
    Connection::replicate(source, replica, access);
    ASSERT_EQ(difference(source, replica), "");
  }
  void expectToConverge(Link& unbound, Aaa::Status& root, Aaa::Status& writer,
                        Link const& writerLink) {
    for (Change const& change : changes) {
      SCOPED_TRACE(change.what);
      auto const adapter = adapterOn(unbound, root);
      adapter->notifierIs(nullptr);
      change.make(writer, writerLink);
      drain();
      EXPECT_FALSE(unbound.closed());
      adapter->notifierIs(&root);
      drain();
      EXPECT_EQ(difference(source, replica), "");
      EXPECT_FALSE(active.closed() || standby.closed());
    }
  }

  Ptr<Aaa::Status> source = makePtr<Aaa::Status>("status");
  Ptr<Aaa::Status> replica = makePtr<Aaa::Status>("status");
};

TEST_F(Unbound, AMirrorCatchesUpOnWhatItsRootPassedOver) {
  replicate(Access::readOnly);
  expectToConverge(standby, *replica, *source, active);
}

TEST_F(Unbound, APublisherCatchesUpOnWhatAWritableMirrorSentMeanwhile) {
  replicate(Access::readWrite);
  expectToConverge(active, *source, *replica, standby);
}

TEST_F(Unbound, ARecordThatNamesAnEntityPassedOverClosesTheLink) {
  replicate(Access::readOnly);
  auto const adapter = adapterOn(standby, *replica);
  adapter->notifierIs(nullptr);
  auto const bob = source->accountIs("bob", UserId(2));
  source->session(SessionId(1))->accountIs(bob); // the session's adapter is bound
  EXPECT_RAISES(drain(), Vyx::AttrLogEntityException, "the entity was passed over while unbound");
  EXPECT_TRUE(standby.closed());

  adapter->notifierIs(replica); // no longer on a stream, so it asks nothing
  Connection().replicate(source, replica);
  EXPECT_EQ(difference(source, replica), "");
}

TEST_F(Unbound, AFirstTransferThatCrossesTheUnbindingEndsSynced) {
  fill(*source);
  for (std::uint32_t id = 10; id < 60; ++id)
    source->sessionIs(SessionId(id))->ttyIs(std::string(2000, 't'));
  replica->accountIs("stale", UserId(8)); // swept once it is bound again
  replica->sessionIs(SessionId(1))->propertyIs("stale");
  active.publish("root", source, Access::readOnly);
  standby.mirror("root", replica);
  carry(standby, active);
  carry(active, standby, 3000);
  ASSERT_FALSE(standby.synced("root"));
  auto const adapter = adapterOn(standby, *replica);
  adapter->notifierIs(nullptr);
  drain();
  EXPECT_TRUE(standby.synced("root"));

  adapter->notifierIs(replica);
  drain();
  EXPECT_EQ(difference(source, replica), "");
  EXPECT_FALSE(standby.closed());
}

TEST_F(Unbound, TheLinkWhoseAdapterWasUnboundAsksAgainAndTheOtherLinkHearsTheOutcome) {
  replicate(Access::readWrite);
  Connection second;
  Ptr<Aaa::Status> const other = makePtr<Aaa::Status>("status");
  second.replicate(source, other, Access::readWrite);
  auto const adapter = adapterOn(active, *source);
  adapter->notifierIs(nullptr);
  replica->accountIs("bob", UserId(2))->authenMethodIs("radius");
  drain(), second.drain();
  EXPECT_EQ(source->account().size(), 2U);
  EXPECT_EQ(other->account().size(), 2U);

  adapter->notifierIs(source);
  drain(), second.drain();
  EXPECT_EQ(source->account().size(), 3U);
  EXPECT_EQ(difference(source, replica), "");
  EXPECT_EQ(difference(source, other), "");
}

} // namespace

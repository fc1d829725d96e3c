// A host binds a link's adapter to no entity, or to another entity, while the peer's records and
// the host's own changes go on, and binds it back later. Once drained, every link is open with both
// copies equal, or closed; and a new pair of links then converges.
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"
#include "tests/support/Raises.h"

#include <functional>
#include <memory>

namespace {

using Aaa::SessionId;
using Aaa::UserId;
using Vyx::makePtr;
using Vyx::Ptr;
using Access = Vyx::NboAttrLog::Link::Access;
using Link = Vyx::NboAttrLog::Link;
using Status = Ptr<Aaa::Status>;

// Each call builds a separate tree with equal content. The source and every replica start from
// one, so a replica already holds the account, session and counters whose adapters the cases pick.
Status filled() {
  Status status = makePtr<Aaa::Status>("status");
  auto const ann = status->accountIs("ann", UserId(1));
  status->accountIs("old", UserId(9));
  auto const session = status->sessionIs(SessionId(1));
  session->ttyIs("console");
  session->propertyIs("p")->attrIs("k", "v");
  status->countersIs()->authnSuccessIs(4);
  return status;
}

/// A chain of links: the source is published to the first standby, which may publish its replica
/// on to a second one, read-only.
struct Chain {
  struct Hop {
    Status published;
    Status replica;
    Access access;
    std::unique_ptr<Connection> links = {};

    bool open() const { return !links->active.closed() && !links->standby.closed(); }
    void connect() {
      // On a second call the new pair is built first; the assignment then destroys the old one, so
      // `replicate` runs with the old links gone.
      links = std::make_unique<Connection>(Connection::smallestBuffer);
      links->replicate(published, replica, access);
    }
  };

  Chain(Access first, bool twoHops) {
    hops.push_back({filled(), filled(), first});
    // Both hops hold the same middle tree: what link 0 writes into its replica is what link 1
    // publishes.
    if (twoHops)
      hops.push_back({hops.back().replica, filled(), Access::readOnly});
    for (Hop& hop : hops)
      hop.connect();
  }

  /// Carries over the open links until none moves a byte.
  void settle() {
    // Draining one hop can give its neighbour something to send, as they share the middle tree,
    // hence the repeated rounds. A change at the source can pass link 0 and then link 1 within one
    // round.
    for (int round = 0; round < 4; ++round)
      for (Hop& hop : hops)
        if (hop.open())
          hop.links->drain();
  }
  /// The first difference that an open link leaves.
  std::string openDifference() const {
    // A closed link is passed over, since its copies may differ.
    for (std::size_t each = 0; each < hops.size(); ++each)
      if (std::string const found = difference(hops[each].published, hops[each].replica);
          hops[each].open() && !found.empty())
        return "link " + std::to_string(each) + ": " + found;
    return "";
  }

  Status const& source() const { return hops.front().published; }
  Status const& standby() const { return hops.front().replica; }

  // In order from the source outwards. The tests keep references to elements, so none may be added
  // after the constructor.
  std::vector<Hop> hops;
};

/// Which of the chain's adapters the host binds elsewhere: on which link, at which end, and of
/// which entity there.
struct Target {
  std::size_t hop;
  // True picks the standby link and the replica, false the active link and the published tree.
  bool atMirror;
  std::function<Ptr<Vyx::Entity>(Aaa::Status&)> entity;
  /// A fresh entity of the same type, or none.
  std::function<Ptr<Vyx::Entity>()> elsewhere;
};

Ptr<Vyx::Entity> rootOf(Aaa::Status& status) { return &status; }
Ptr<Vyx::Entity> annOf(Aaa::Status& status) { return status.account("ann"); }
Ptr<Vyx::Entity> sessionOf(Aaa::Status& status) { return status.session(SessionId(1)); }
Ptr<Vyx::Entity> countersOf(Aaa::Status& status) { return status.counters(); }

struct Case {
  char const* name;
  Access access;
  bool twoHops;
  Target target;
  /// What goes on while the adapter is bound elsewhere.
  std::function<void(Chain&)> meanwhile;
};

std::function<Ptr<Vyx::Entity>()> const none = [] { return nullptr; };

std::vector<Case> const cases = {
    {"references to the account, made at the source",
     Access::readOnly,
     false,
     {0, true, annOf, none},
     [](Chain& chain) {
       Aaa::Status& source = *chain.source();
       auto const session = source.session(SessionId(1));
       source.useridIs(source.account("ann"));
       session->accountIs(source.account("ann"));
       source.pidToSessionIs(5, session);
     }},
    {"a counters child replaced at a writable standby, while a long text waits",
     Access::readWrite,
     true,
     {1, true, countersOf, none},
     [](Chain& chain) {
       Aaa::Status& standby = *chain.standby();
       // The 70000 characters exceed the 65536 bytes of `smallestBuffer`, so the text cannot fit
       // into one buffer ahead of the counters.
       standby.session(SessionId(1))->remoteUserIs(std::string(70000, 'u'));
       // None of the values is the 4 from `filled`, and the last child holds 45, so a replica that
       // kept an earlier child shows a different value.
       for (std::uint32_t value : {31U, 38U, 45U}) {
         standby.countersDel();
         standby.countersIs()->authnSuccessIs(value);
       }
     }},
    {"logins and logouts at the source",
     Access::readOnly,
     false,
     {0, true, rootOf, none},
     [](Chain& chain) {
       // Of the 50 sessions 10 to 59, the 16 whose id is a multiple of 3 stay (12, 15, up to 57);
       // the other 34 are gone again before a byte is carried.
       for (std::uint32_t id = 10; id < 60; ++id) {
         chain.source()->sessionIs(SessionId(id))->ttyIs("vty");
         if (id % 3 != 0)
           chain.source()->sessionDel(SessionId(id));
       }
     }},
    {"the mirror's own change to its read-only replica",
     Access::readOnly,
     false,
     {0, true, sessionOf, none},
     [](Chain& chain) { chain.standby()->session(SessionId(1))->ttyIs("mine"); }},
    {"the mirror's own change to its writable replica",
     Access::readWrite,
     false,
     {0, true, rootOf, none},
     [](Chain& chain) { chain.standby()->accountIs("cy", UserId(3)); }},
    {"the publisher's own changes to its root and a session",
     Access::readWrite,
     false,
     {0, false, rootOf, none},
     [](Chain& chain) {
       chain.source()->accountDel("old");
       chain.source()->session(SessionId(1))->ttyIs("vty9");
     }},
    {"a fresh session in place of the mirror's, while the source changes it",
     Access::readOnly,
     true,
     {0, true, sessionOf, [] { return makePtr<Aaa::Session>(SessionId(1)); }},
     [](Chain& chain) {
       chain.source()->session(SessionId(1))->propertyIs("q")->attrIs("k", "w");
     }},
    {"a member that the writable mirror adds at its end",
     Access::readWrite,
     false,
     {0, true, rootOf, none},
     [](Chain& chain) {
       chain.standby()->accountIs("dee", UserId(4));
       chain.source()->accountIs("eve", UserId(5));
     }},
};

// Builds a fresh chain, so no case sees another's changes. Binding the adapter elsewhere must
// close its link at once; the case's changes then run against the closed link, while a second hop,
// if there is one, stays open and must end up exact.
void expectExactOrClosed(Case const& each, bool bindBack) {
  SCOPED_TRACE(std::string(each.name) + (bindBack ? ", bound back" : ", left so"));
  Chain chain(each.access, each.twoHops);
  Chain::Hop& hop = chain.hops[each.target.hop];
  Link const& link = each.target.atMirror ? hop.links->standby : hop.links->active;
  Ptr<Vyx::Entity> const entity =
      each.target.entity(*(each.target.atMirror ? hop.replica : hop.published));
  Ptr<Vyx::Entity::VyxNboAttrLogSa> const adapter = entity->vyxNboAttrLogSa(link.demuxer().out());
  ASSERT_TRUE(adapter);

  adapter->notifierIs(each.target.elsewhere());
  EXPECT_TRUE(link.closed());
  each.meanwhile(chain);
  chain.settle();
  // Binding back does not reopen the link: the check of `open()` below expects this hop closed in
  // both variants.
  if (bindBack)
    adapter->notifierIs(entity);
  chain.settle();
  EXPECT_EQ(chain.openDifference(), "");
  for (Chain::Hop const& other : chain.hops)
    EXPECT_EQ(other.open(), &other != &hop) << "only the link of that adapter closes";

  // Only this hop gets a new pair; another keeps its old one. `link` refers into the pair
  // destroyed here and must not be used afterwards. The closed hop was left out of the comparison
  // above, so its two trees are compared only now.
  hop.connect();
  chain.settle();
  EXPECT_EQ(chain.openDifference(), "");
  for (Chain::Hop const& other : chain.hops)
    EXPECT_TRUE(other.open());
}

TEST(UnboundAdapter, LeavesEveryLinkExactOrClosed) {
  for (Case const& each : cases)
    for (bool const bindBack : {true, false})
      expectExactOrClosed(each, bindBack);
}

TEST(UnboundAdapter, BoundAgainToItsOwnEntityLeavesTheLinkOpen) {
  Chain chain(Access::readWrite, false);
  Chain::Hop& hop = chain.hops.front();
  for (Link* const link : {&hop.links->active, &hop.links->standby}) {
    Status const& root = link == &hop.links->active ? hop.published : hop.replica;
    root->vyxNboAttrLogSa(link->demuxer().out())->notifierIs(root);
    // Both ends add an account before anything is carried, so the two changes cross.
    root->accountIs(link == &hop.links->active ? "fay" : "gus", UserId(6));
  }
  chain.settle();
  EXPECT_TRUE(hop.open());
  EXPECT_EQ(chain.openDifference(), "");
  // `ann` and `old` come from `filled`, `fay` is made here, and `gus` arrives over the writable
  // link.
  EXPECT_EQ(chain.source()->account().size(), 4U);
}

TEST(UnboundAdapter, AClosedEndRaisesFromInputAndItsPeerCanBeDropped) {
  Chain chain(Access::readOnly, false);
  Chain::Hop& hop = chain.hops.front();
  hop.replica->vyxNboAttrLogSa(hop.links->standby.demuxer().out())->notifierIs(nullptr);
  chain.source()->accountIs("hal", UserId(7));
  // `carry` takes the bytes for the new account from the active end, then hands them to the closed
  // one, whose `input` raises.
  EXPECT_RAISES(Connection::carry(hop.links->active, hop.links->standby), Vyx::InternalException,
                "the link is closed");
  hop.links = nullptr; // the host drops the connection, and both ends with it
  // The hop still holds both trees, so their lists can be read after the links are gone; an
  // adapter still registered would show here.
  EXPECT_TRUE(chain.source()->notifiees().empty());
  EXPECT_TRUE(chain.standby()->notifiees().empty());
}

} // namespace

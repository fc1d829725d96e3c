// A host binds a link's adapter or its reactor elsewhere, remounts it or removes it, while the
// peer's records and the host's own changes go on, and may bind it back later. Once drained, every
// link is open with both copies equal, or closed; a refused call leaves it open; and a new pair of
// links then converges.
#include "tests/replication/Mutator.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"
#include "tests/support/Framework.h"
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

Status filled() {
  Status status = makePtr<Aaa::Status>("status");
  auto const ann = status->accountIs("ann", UserId(1));
  status->accountIs("old", UserId(9));
  auto const session = status->sessionIs(SessionId(1));
  session->ttyIs("console");
  session->propertyIs("p")->attrIs("k", "v");
  status->sessionIs(SessionId(2))->propertyIs("p")->attrIs("k", "v");
  status->countersIs()->authnSuccessIs(4);
  return status;
}

/// A chain of links: the source is published to the first standby, which may publish its replica
/// on to a second one, read-only. The last link fans the source out to a standby of its own.
struct Chain {
  struct Hop {
    Status published;
    Status replica;
    Access access;
    std::unique_ptr<Connection> links = {};

    bool open() const { return !links->active.closed() && !links->standby.closed(); }
    void connect() {
      links = std::make_unique<Connection>(Connection::smallestBuffer);
      links->replicate(published, replica, access);
    }
  };

  Chain(Access first, bool twoHops) {
    hops.push_back({filled(), filled(), first});
    if (twoHops)
      hops.push_back({hops.back().replica, filled(), Access::readOnly});
    hops.push_back({source(), filled(), Access::readOnly});
    for (Hop& hop : hops)
      hop.connect();
  }

  /// Carries over the open links until none moves a byte.
  void settle() {
    for (int round = 0; round < 4; ++round)
      for (Hop& hop : hops)
        if (hop.open())
          hop.links->drain();
  }
  /// The first difference that an open link leaves.
  std::string openDifference() const {
    for (std::size_t each = 0; each < hops.size(); ++each)
      if (std::string const found = difference(hops[each].published, hops[each].replica);
          hops[each].open() && !found.empty())
        return "link " + std::to_string(each) + ": " + found;
    return "";
  }

  Status const& source() const { return hops.front().published; }
  Status const& standby() const { return hops.front().replica; }

  std::vector<Hop> hops;
};

using Pick = std::function<Ptr<Vyx::Entity>(Aaa::Status&)>;

/// Which of the chain's adapters the host acts on: on which link, at which end, and of which entity
/// there.
struct Target {
  std::size_t hop;
  bool atMirror;
  Pick entity;
  /// Where the host binds it: another entity of the same type at that end, or none.
  Pick elsewhere;
};

Ptr<Vyx::Entity> rootOf(Aaa::Status& status) { return &status; }
Ptr<Vyx::Entity> annOf(Aaa::Status& status) { return status.account("ann"); }
Ptr<Vyx::Entity> sessionOf(Aaa::Status& status) { return status.session(SessionId(1)); }
Ptr<Vyx::Entity> countersOf(Aaa::Status& status) { return status.counters(); }
Ptr<Vyx::Entity> secondSessionOf(Aaa::Status& status) { return status.session(SessionId(2)); }

struct Case {
  char const* name;
  Access access;
  bool twoHops;
  Target target;
  /// What goes on while the adapter is bound elsewhere.
  std::function<void(Chain&)> meanwhile;
};

Pick const none = [](Aaa::Status&) { return nullptr; };

/// The first session ends at that end, and the second one changes.
void endTheFirstSession(Aaa::Status& status) {
  status.sessionDel(SessionId(1));
  status.session(SessionId(2))->propertyIs("q")->attrIs("k", "w");
}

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
       standby.session(SessionId(1))->remoteUserIs(std::string(70000, 'u'));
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
     {0, true, sessionOf, [](Aaa::Status&) { return makePtr<Aaa::Session>(SessionId(1)); }},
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
    {"the mirror's first session ends, and its second changes",
     Access::readOnly,
     false,
     {0, true, sessionOf, secondSessionOf},
     [](Chain& chain) { endTheFirstSession(*chain.standby()); }},
    {"the writable mirror's first session ends, and its second changes",
     Access::readWrite,
     false,
     {0, true, sessionOf, secondSessionOf},
     [](Chain& chain) { endTheFirstSession(*chain.standby()); }},
    {"the publisher's first session ends, and its second changes",
     Access::readWrite,
     true,
     {0, false, sessionOf, secondSessionOf},
     [](Chain& chain) { endTheFirstSession(*chain.source()); }},
    {"a session of the writable standby that passes its replica on ends, and another changes",
     Access::readWrite,
     true,
     {1, false, sessionOf, secondSessionOf},
     [](Chain& chain) { endTheFirstSession(*chain.standby()); }},
};

using Adapter = Vyx::Entity::VyxNboAttrLogSa;

/// The adapter on which the host acts, with what it may need for that.
struct Scene {
  Chain& chain;
  Chain::Hop& hop;
  Link const& link;
  Ptr<Vyx::Entity> entity;
  Ptr<Vyx::Entity> elsewhere;
  Ptr<Adapter> adapter;

  Vyx::Entity::NotifieeConst& reactor() const { return reactorOf(*entity, *adapter); }
  /// The stream of another link, at the same side.
  Ptr<Vyx::NboAttrLog::Out> otherLinksStream() const {
    Chain::Hop const& other = &hop == &chain.hops.back() ? chain.hops.front() : chain.hops.back();
    Link const& end = &link == &hop.links->standby ? other.links->standby : other.links->active;
    return end.demuxer().out(Vyx::frameworkKey());
  }
};

/// What the host does to the adapter, and what that must lead to.
struct Call {
  char const* name;
  std::function<void(Scene&)> act;
  bool closes;
  /// What the host does once the changes made meanwhile are carried.
  std::function<void(Scene&)> later = {};
  /// The text of the exception that `later` raises, if any.
  char const* laterRefusal = nullptr;
  /// Does the host hold the entity all along? If not, it may end meanwhile.
  bool holdsTheEntity = false;
};

char const* const refusedRemount = "a link's stream takes only the adapters that the link mounts";

void remountOnto(Scene& scene, Ptr<Vyx::NboAttrLog::Out> const& out) {
  scene.adapter->doRemountSelf(out);
}
void bindItsReactorElsewhere(Scene& scene) { scene.reactor().notifierIs(scene.elsewhere); }
void remountOnItsStream(Scene& scene) {
  remountOnto(scene, scene.link.demuxer().out(Vyx::frameworkKey()));
}
void remountOnAStreamOfNoLink(Scene& scene) { remountOnto(scene, makePtr<Vyx::NboAttrLog::Out>()); }

std::vector<Call> const calls = {
    {"binding it elsewhere", [](Scene& scene) { scene.adapter->notifierIs(scene.elsewhere); },
     true},
    {"binding it elsewhere and back",
     [](Scene& scene) { scene.adapter->notifierIs(scene.elsewhere); }, true,
     [](Scene& scene) { scene.adapter->notifierIs(scene.entity); }, nullptr, true},
    {"binding its reactor elsewhere", bindItsReactorElsewhere, true},
    {"binding its reactor elsewhere, and remounting it on its stream",
     [](Scene& scene) {
       bindItsReactorElsewhere(scene);
       EXPECT_RAISES(remountOnItsStream(scene), Vyx::MountException, refusedRemount);
     },
     true},
    {"binding its reactor elsewhere, and later remounting it on its stream",
     bindItsReactorElsewhere, true, remountOnItsStream, refusedRemount},
    {"binding its reactor elsewhere, and later remounting it on a stream of no link",
     bindItsReactorElsewhere, true, remountOnAStreamOfNoLink},
    {"remounting it on its stream", remountOnItsStream, false},
    {"remounting it on another link's stream",
     [](Scene& scene) { remountOnto(scene, scene.otherLinksStream()); }, false},
    {"remounting it on a stream of no link", remountOnAStreamOfNoLink, true},
    {"unmounting it", [](Scene& scene) { remountOnto(scene, nullptr); }, true},
    {"removing it",
     [](Scene& scene) { scene.entity->vyxNboAttrLogSaDel(scene.link.demuxer().out()); }, true},
    {"removing it and letting it go",
     [](Scene& scene) {
       scene.entity->vyxNboAttrLogSaDel(scene.link.demuxer().out());
       scene.adapter = nullptr;
     },
     true},
};

void expectExactClosedOrUnchanged(Case const& each, Call const& call) {
  SCOPED_TRACE(std::string(each.name) + ", " + call.name);
  Chain chain(each.access, each.twoHops);
  Chain::Hop& hop = chain.hops[each.target.hop];
  Link const& link = each.target.atMirror ? hop.links->standby : hop.links->active;
  Aaa::Status& end = *(each.target.atMirror ? hop.replica : hop.published);
  Scene scene{chain, hop, link, each.target.entity(end), each.target.elsewhere(end), nullptr};
  scene.adapter = scene.entity->vyxNboAttrLogSa(link.demuxer().out());
  ASSERT_TRUE(scene.adapter);

  std::string const refusal = call.closes ? "(nothing was raised)" : refusedRemount;
  EXPECT_RAISES(call.act(scene), Vyx::MountException, refusal);
  EXPECT_EQ(link.closed(), call.closes);
  if (!call.holdsTheEntity)
    scene.entity = nullptr;
  try {
    each.meanwhile(chain);
  } catch (Vyx::ReadOnlyException const&) {
    EXPECT_FALSE(call.closes) << "only a mirror that is still open refuses its own change";
    hop.connect(); // the refused change stays at that end, and only a new pair sweeps it away
  }
  chain.settle();
  if (call.later) {
    std::string const laterRefusal = call.laterRefusal ? call.laterRefusal : "(nothing was raised)";
    EXPECT_RAISES(call.later(scene), Vyx::MountException, laterRefusal);
  }
  chain.settle();
  EXPECT_EQ(chain.openDifference(), "");
  for (Chain::Hop const& other : chain.hops)
    EXPECT_EQ(other.open(), &other != &hop || !call.closes)
        << "only the link of that adapter closes";

  hop.connect();
  chain.settle();
  EXPECT_EQ(chain.openDifference(), "");
  for (Chain::Hop const& other : chain.hops)
    EXPECT_TRUE(other.open());
}

TEST(HostCalls, LeaveEveryLinkExactClosedOrUnchanged) {
  for (Case const& each : cases)
    for (Call const& call : calls)
      expectExactClosedOrUnchanged(each, call);
}

TEST(HostCalls, BindingAnAdapterToItsOwnEntityLeavesTheLinkOpen) {
  Chain chain(Access::readWrite, false);
  Chain::Hop& hop = chain.hops.front();
  for (Link* const link : {&hop.links->active, &hop.links->standby}) {
    Status const& root = link == &hop.links->active ? hop.published : hop.replica;
    root->vyxNboAttrLogSa(link->demuxer().out())->notifierIs(root);
    root->accountIs(link == &hop.links->active ? "fay" : "gus", UserId(6));
  }
  chain.settle();
  EXPECT_TRUE(hop.open());
  EXPECT_EQ(chain.openDifference(), "");
  EXPECT_EQ(chain.source()->account().size(), 4U);
}

TEST(HostCalls, AClosedEndRaisesFromInputAndItsPeerCanBeDropped) {
  Chain chain(Access::readOnly, false);
  Chain::Hop& hop = chain.hops.front();
  hop.replica->vyxNboAttrLogSa(hop.links->standby.demuxer().out())->notifierIs(nullptr);
  chain.source()->accountIs("hal", UserId(7));
  EXPECT_RAISES(Connection::carry(hop.links->active, hop.links->standby), Vyx::LinkClosedException,
                "the link is closed");
  hop.links = nullptr; // the host drops the connection, and both ends with it
  EXPECT_EQ(chain.source()->notifiees().count(), 1U) << "the other link's adapter";
  chain.hops.back().links = nullptr;
  EXPECT_TRUE(chain.source()->notifiees().empty());
  EXPECT_TRUE(chain.standby()->notifiees().empty());
}

} // namespace

// A host makes the calls that it may make on a link's adapters, reactors and demultiplexer: binds
// one elsewhere, silences, remounts or removes it, makes it strong or weak, hands it an exception
// or calls a reactor's hook, while the peer's records and the host's own changes go on, and may
// undo that later. Once drained, every link is open with both copies equal, or closed; a refused
// call leaves it open; and a new pair of links then converges.
#include "tests/replication/Mutator.h"
#include "tests/support/Comparison.h"
#include "tests/support/Connection.h"
#include "tests/support/Framework.h"
#include "tests/support/Raises.h"
#include "tests/support/Records.h"

#include <Vyx/core/Notification.h>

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

// Builds a new object on each call, so the two ends of a link start with equal content but share
// no entity. Tests rely on what is here: accounts "ann" and "old", sessions 1 and 2 with a
// property "p" each, and one counters child. Property "q", sessions from 3 upwards and the
// references to an account are left unset, so a test that adds them makes a real change.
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
  // One link with the two copies that it keeps equal. Where a link passes a replica on, its
  // `published` is the very object that is the `replica` of the link before it.
  struct Hop {
    Status published;
    Status replica;
    Access access;
    std::unique_ptr<Connection> links = {};

    // Dereferences `links`, so it needs connect() to have run, and the links not to have been
    // dropped since.
    bool open() const { return !links->active.closed() && !links->standby.closed(); }
    // Serves for the first connection and for a replacement. Assigning the new pair destroys the
    // old one, so the old ends have left both copies before replicate() binds the new ones.
    // References to the old ends, such as those from a Scene's link(), dangle from then on.
    void connect() {
      links = std::make_unique<Connection>(Connection::smallestBuffer);
      links->replicate(published, replica, access);
    }
  };

  // With two hops the order is source to standby, standby to second standby, then the fan-out from
  // the source; with one hop the middle link is absent. `first` applies to the first link alone,
  // and the others are read-only. The links are made in a second pass, once the vector has its
  // final size.
  Chain(Access first, bool twoHops) {
    hops.push_back({filled(), filled(), first});
    if (twoHops)
      hops.push_back({hops.back().replica, filled(), Access::readOnly});
    // The fan-out publishes the same source object as the first link, so the source carries one
    // adapter for each of the two. What happens to one of these links must not disturb the other.
    hops.push_back({source(), filled(), Access::readOnly});
    for (Hop& hop : hops)
      hop.connect();
  }

  /// Carries over the open links until none moves a byte.
  void settle() {
    // A round goes from front to back, so a change at the source crosses the first link and then
    // the second in the same round. A writable standby's change goes back to the source on the
    // first link and out on the last one. Later rounds take up whatever is still under way. Links
    // with a closed end are skipped, because a closed end raises from its input.
    for (int round = 0; round < 4; ++round)
      for (Hop& hop : hops)
        if (hop.open())
          hop.links->drain();
  }
  /// The first difference that an open link leaves.
  std::string openDifference() const {
    // Closed links are passed over, since their copies have stopped following each other and may
    // differ. The number in the text is the position in `hops`: in a chain of two hops, link 2 is
    // the fan-out.
    for (std::size_t each = 0; each < hops.size(); ++each)
      if (std::string const found = difference(hops[each].published, hops[each].replica);
          hops[each].open() && !found.empty())
        return "link " + std::to_string(each) + ": " + found;
    return "";
  }

  Status const& source() const { return hops.front().published; }
  // In a chain of two hops this is also what the second link publishes, so a change made here goes
  // on to the second standby, and back to the source if the first link is writable.
  Status const& standby() const { return hops.front().replica; }

  // Holds at least two links and does not grow after the constructor, so references to a Hop stay
  // valid for the chain's life.
  std::vector<Hop> hops;
};

using Pick = std::function<Ptr<Vyx::Entity>(Aaa::Status&)>;

/// Which of the chain's adapters the host acts on: on which link, at which end, and of which entity
/// there.
struct Target {
  // An index into Chain::hops. Index 1 is the second hop only where `twoHops` is set; otherwise it
  // would be the fan-out link.
  std::size_t hop;
  bool atMirror;
  // Must find an entity, as the test dereferences the result. `elsewhere` may answer null, and
  // binding the adapter there then leaves it without an entity.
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
  // Applies to the chain's first link only. It decides whether a change at the first standby is
  // sent back or refused.
  Access access;
  bool twoHops;
  Target target;
  /// What goes on while the adapter is bound elsewhere.
  std::function<void(Chain&)> meanwhile;
};

Pick const none = [](Aaa::Status&) { return nullptr; };

/// The first session ends at that end, and the second one changes.
void endTheFirstSession(Aaa::Status& status) {
  // Where `elsewhere` is the second session, a moved adapter sits on the very session that changes
  // here, while the one it came from ends. Property "q" is new, so the change adds a member as
  // well as a value.
  status.sessionDel(SessionId(1));
  status.session(SessionId(2))->propertyIs("q")->attrIs("k", "w");
}

// Each case is combined with each entry of `calls`, so its `meanwhile` has to work both on a link
// that the call has closed and on one that is still open.
std::vector<Case> const cases = {
    {"references to the account, made at the source",
     Access::readOnly,
     false,
     {0, true, annOf, none},
     [](Chain& chain) {
       Aaa::Status& source = *chain.source();
       auto const session = source.session(SessionId(1));
       // filled() sets none of these references, so each one is a new record that names the
       // account or the session. The adapter acted on is the mirror's adapter of that account, so
       // a reference can arrive for an entity whose adapter has been moved or removed.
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
       // The text goes first, so the counters are replaced three times while it is still on its
       // way. The first link is writable, so the changes travel both to the second standby and
       // back to the source.
       standby.session(SessionId(1))->remoteUserIs(std::string(70000, 'u'));
       // Each turn ends the old child and makes another under the same attribute: 31, then 38,
       // then 45. Copies that are equal at the end must both hold 45, and not a value from a child
       // that has gone.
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
         // Of the sessions 10 to 59, those whose number divides by three stay: 12, 15 and so on up
         // to 57, sixteen in all. The other 34 come and go before anything is carried.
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
       // The mirror's adapter may by now hear a session that has the same id but belongs to no
       // status. The record for the source's session must not make an open link differ.
       chain.source()->session(SessionId(1))->propertyIs("q")->attrIs("k", "w");
     }},
    {"a member that the writable mirror adds at its end",
     Access::readWrite,
     false,
     {0, true, rootOf, none},
     [](Chain& chain) {
       // Both ends add a member before either has heard from the other. If the link is still open,
       // each account has to cross to the other side.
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
  // The references stay valid for the whole scene, but the ends of the link do not: connect() may
  // replace them. That is why link() and peer() look them up on each call.
  Chain& chain;
  Chain::Hop& hop;
  bool atMirror;
  // Keeps the entity alive until the test clears it. `elsewhere` is held to the end, so a session
  // made only for that purpose does not vanish while the adapter is bound to it.
  Ptr<Vyx::Entity> entity;
  Ptr<Vyx::Entity> elsewhere;
  Ptr<Adapter> adapter = nullptr;
  /// The reactor, where the host holds it to call it again once it has left the entity's list.
  Ptr<Vyx::Entity::NotifieeConst> heldReactor = nullptr;

  // Looks the reactor up through both pointers, so neither the entity nor the adapter may have
  // been let go. A `later` that uses this needs `holdsTheEntity`.
  Vyx::Entity::NotifieeConst& reactor() const { return reactorOf(*entity, *adapter); }
  /// The adapter's link, or the one that has taken its place at that end since.
  Link& link() const { return atMirror ? hop.links->standby : hop.links->active; }
  /// The other end of the adapter's link.
  Link& peer() const { return atMirror ? hop.links->active : hop.links->standby; }
  /// The stream of another link, at the same side.
  Ptr<Vyx::NboAttrLog::Out> otherLinksStream() const {
    // The last link stands in for any link but itself, and the first one stands in for the last.
    // As a chain has at least two links, the answer is never the adapter's own link.
    Chain::Hop const& other = &hop == &chain.hops.back() ? chain.hops.front() : chain.hops.back();
    Link const& end = atMirror ? other.links->standby : other.links->active;
    return end.demuxer().out(Vyx::frameworkKey());
  }
};

/// What a call does to the adapter's link.
enum class Outcome {
  closes,
  keepsItOpen,
  /// Raises MountException, and changes nothing.
  isRefused,
};

/// What the host does to the adapter, and what that must lead to.
struct Call {
  // One row of the table: `act` runs on a fresh chain and its outcome is checked at once, then the
  // case's changes are made and carried, and `later` runs last. A link that `act` has closed must
  // stay closed even if `later` undoes the call.
  char const* name;
  std::function<void(Scene&)> act;
  Outcome outcome;
  /// What the host does once the changes made meanwhile are carried.
  std::function<void(Scene&)> later = {};
  /// The text of the exception that `later` raises, if any.
  char const* laterRefusal = nullptr;
  /// Does the host hold the entity all along? If not, it may end meanwhile.
  bool holdsTheEntity = false;
};

using Outcome::closes;
using Outcome::isRefused;
using Outcome::keepsItOpen;

// Compared with the text of the exception, so it has to match the library's wording exactly.
char const* const refusedRemount = "a link's stream takes only the adapters that the link mounts";

// A null `out` unmounts the adapter. The link's own stream and another link's stream are refused,
// while null or a stream of no link is accepted and closes the link.
void remountOnto(Scene& scene, Ptr<Vyx::NboAttrLog::Out> const& out) {
  scene.adapter->doRemountSelf(out);
}
void bindItsReactorElsewhere(Scene& scene) { scene.reactor().notifierIs(scene.elsewhere); }
// Asks for the link's stream at the time of the call. As a `later`, it is refused in the same way
// although the link has been closed by then.
void remountOnItsStream(Scene& scene) {
  remountOnto(scene, scene.link().demuxer().out(Vyx::frameworkKey()));
}
void remountOnAStreamOfNoLink(Scene& scene) { remountOnto(scene, makePtr<Vyx::NboAttrLog::Out>()); }

/// Makes `call` from the host's own handler of `error`, which it must raise again.
template <class E> void inAHandlerOf(E const& error, std::function<void()> const& call) {
  // Throwing and catching a copy makes `error` the exception being handled, which is what code
  // called from here finds if it looks for one or rethrows it. The call must let the same type and
  // text out.
  try {
    throw error;
  } catch (E const&) {
    EXPECT_RAISES(call(), E, std::string(error.what()));
  }
}
/// Makes `call` from the host's own handler of `error`, which it must leave alone.
template <class E> void quietlyInAHandlerOf(E const& error, std::function<void()> const& call) {
  // Sets up the same situation, but anything that leaves the call is a failure.
  try {
    throw error;
  } catch (E const&) {
    EXPECT_NO_THROW(call());
  }
}
std::runtime_error const hostsOwn("the host's own");
Vyx::AttributeId const sessionAttribute = 261;

void switchItOff(Scene& scene) { scene.adapter->hasNotificationActiveIs(false); }
void switchItOn(Scene& scene) { scene.adapter->hasNotificationActiveIs(true); }
void switchItsReactorOff(Scene& scene) {
  // The reactor is held before it is switched off, because it then leaves the entity's list and
  // reactor() could no longer find it for switchItsReactorOn().
  scene.heldReactor = &scene.reactor();
  scene.heldReactor->hasNotificationActiveIs(false);
}
void switchItsReactorOn(Scene& scene) { scene.heldReactor->hasNotificationActiveIs(true); }
void makeItAZombie(Scene& scene) { scene.adapter->vyxDoZombieReactors(true); }
void makeItStrong(Scene& scene) { scene.adapter->isWeakReferenceIs(false); }
void makeItWeak(Scene& scene) { scene.adapter->isWeakReferenceIs(true); }
void makeItsReactorStrong(Scene& scene) { scene.reactor().isWeakReferenceIs(false); }
void makeItsReactorWeak(Scene& scene) { scene.reactor().isWeakReferenceIs(true); }
void unregisterItsReactor(Scene& scene) {
  // Taken first for the same reason: registering it again later needs a pointer that does not
  // depend on the entity's list.
  scene.heldReactor = &scene.reactor();
  scene.heldReactor->isRegisteredNotifieeIs(false);
}
void carryThePeersBytesThroughTheDemuxer(Scene& scene) {
  Link& peer = scene.peer();
  // Copied before outputSent() takes the bytes off the peer's output, since the range belongs to
  // the peer. It may be empty, and handing over nothing must leave the link open too.
  std::vector<std::byte> const bytes(peer.output().begin(), peer.output().end());
  peer.outputSent(bytes.size());
  scene.link().demuxer().input(bytes);
}
void runItsFlowOuts(Scene& scene) { scene.link().demuxer().runFlowOuts(); }
// What this does depends on the exception being handled at the time. With none, or with the host's
// own runtime_error, the link stays open; only in a handler of std::bad_alloc does it close. The
// table has an entry for each of the three.
void closeOnAFailedAllocation(Scene& scene) { scene.link().demuxer().closeIfAllocationFailed(); }

// An entry must suit any adapter that the cases pick: either end, any kind of entity, and an
// `elsewhere` that may be null. Those with `holdsTheEntity` set have a `later` that undoes
// something on the entity, its adapter or its reactor, which takes an entity that has not ended.
std::vector<Call> const calls = {
    {"binding it elsewhere", [](Scene& scene) { scene.adapter->notifierIs(scene.elsewhere); },
     closes},
    {"binding it elsewhere and back",
     [](Scene& scene) { scene.adapter->notifierIs(scene.elsewhere); }, closes,
     [](Scene& scene) { scene.adapter->notifierIs(scene.entity); }, nullptr, true},
    {"binding its reactor elsewhere", bindItsReactorElsewhere, closes},
    {"binding its reactor elsewhere, and remounting it on its stream",
     [](Scene& scene) {
       bindItsReactorElsewhere(scene);
       // The refusal is caught here, because an act whose outcome is `closes` must itself raise
       // nothing. Moving the reactor has already closed the link, and the remount is refused all
       // the same.
       EXPECT_RAISES(remountOnItsStream(scene), Vyx::MountException, refusedRemount);
     },
     closes},
    {"binding its reactor elsewhere, and later remounting it on its stream",
     bindItsReactorElsewhere, closes, remountOnItsStream, refusedRemount},
    {"binding its reactor elsewhere, and later remounting it on a stream of no link",
     bindItsReactorElsewhere, closes, remountOnAStreamOfNoLink},
    {"remounting it on its stream", remountOnItsStream, isRefused},
    {"remounting it on another link's stream",
     [](Scene& scene) { remountOnto(scene, scene.otherLinksStream()); }, isRefused},
    {"remounting it on a stream of no link", remountOnAStreamOfNoLink, closes},
    {"unmounting it", [](Scene& scene) { remountOnto(scene, nullptr); }, closes},
    {"removing it",
     [](Scene& scene) { scene.entity->vyxNboAttrLogSaDel(scene.link().demuxer().out()); }, closes},
    {"removing it and letting it go",
     [](Scene& scene) {
       scene.entity->vyxNboAttrLogSaDel(scene.link().demuxer().out());
       // The scene's entity is still held here, so the adapter is let go while the entity it heard
       // is alive.
       scene.adapter = nullptr;
     },
     closes},

    {"switching it off", switchItOff, closes},
    {"switching it off, and later on again", switchItOff, closes, switchItOn, nullptr, true},
    {"switching its reactor off", switchItsReactorOff, closes},
    {"switching its reactor off, and later on again", switchItsReactorOff, closes,
     switchItsReactorOn, nullptr, true},
    {"unregistering its reactor", unregisterItsReactor, closes},
    {"unregistering its reactor, and later registering it again", unregisterItsReactor, closes,
     [](Scene& scene) { scene.heldReactor->isRegisteredNotifieeIs(true); }, nullptr, true},
    {"registering its reactor", [](Scene& scene) { scene.reactor().isRegisteredNotifieeIs(true); },
     keepsItOpen},
    {"registering it, and later unregistering it",
     [](Scene& scene) { scene.adapter->isRegisteredNotifieeIs(true); }, keepsItOpen,
     [](Scene& scene) { scene.adapter->isRegisteredNotifieeIs(false); }},
    {"registering it, and then switching it off and on",
     [](Scene& scene) {
       scene.adapter->isRegisteredNotifieeIs(true);
       // Registering alone keeps the link open, as the entries above show. Switching the adapter
       // off closes it, and switching it on again at once does not bring it back.
       switchItOff(scene);
       switchItOn(scene);
     },
     closes},
    {"making it a zombie", makeItAZombie, closes},
    {"making it a zombie and letting it go",
     [](Scene& scene) {
       makeItAZombie(scene);
       scene.adapter = nullptr;
     },
     closes},
    {"switching its reactor off and letting the adapter go",
     [](Scene& scene) {
       // The reactor is reached first, since reactor() dereferences the adapter that the next line
       // lets go.
       scene.reactor().hasNotificationActiveIs(false);
       scene.adapter = nullptr;
     },
     closes},
    {"making its reactor strong and letting the adapter go",
     [](Scene& scene) {
       // Letting the adapter go does no harm here: with a strong reactor the link must stay open
       // and go on carrying changes. Compare the entry above, where the reactor was switched off
       // and the link closes.
       makeItsReactorStrong(scene);
       scene.adapter = nullptr;
     },
     keepsItOpen},
    {"making it a zombie, and later reviving it", makeItAZombie, closes,
     [](Scene& scene) { scene.adapter->vyxDoZombieReactors(false); }, nullptr, true},

    {"making it weak", makeItWeak, keepsItOpen},
    {"making it strong", makeItStrong, keepsItOpen},
    {"making it strong, and later weak again", makeItStrong, keepsItOpen, makeItWeak},
    {"making its reactor weak", makeItsReactorWeak, keepsItOpen},
    {"making its reactor strong", makeItsReactorStrong, keepsItOpen},
    {"making its reactor strong, and later weak again", makeItsReactorStrong, keepsItOpen,
     makeItsReactorWeak, nullptr, true},

    {"telling it and its reactor of an exception outside a handler",
     [](Scene& scene) {
       // No exception is being handled, so there is nothing to raise again and nothing that could
       // count as a failed allocation. None of the four calls may raise or close the link.
       scene.adapter->onNotificationException(sessionAttribute);
       scene.adapter->onNotificationException();
       scene.reactor().onNotificationException(sessionAttribute);
       scene.reactor().onNotificationException();
     },
     keepsItOpen},
    {"telling it of the host's own exception in a handler",
     [](Scene& scene) {
       // Both forms, with and without an attribute id, must pass the host's exception on, and
       // neither may take it for a failure of the link.
       inAHandlerOf(hostsOwn, [&] { scene.adapter->onNotificationException(sessionAttribute); });
       inAHandlerOf(hostsOwn, [&] { scene.adapter->onNotificationException(); });
     },
     keepsItOpen},
    {"telling its reactor of the host's own exception in a handler",
     [](Scene& scene) {
       inAHandlerOf(hostsOwn, [&] { scene.reactor().onNotificationException(sessionAttribute); });
     },
     keepsItOpen},
    {"telling it of a failed allocation in a handler",
     [](Scene& scene) {
       inAHandlerOf(std::bad_alloc(),
                    [&] { scene.adapter->onNotificationException(sessionAttribute); });
     },
     closes},
    {"telling it of a failed allocation in a handler, without an id",
     [](Scene& scene) {
       inAHandlerOf(std::bad_alloc(), [&] { scene.adapter->onNotificationException(); });
     },
     closes},
    {"telling its reactor of a failed allocation in a handler",
     [](Scene& scene) {
       // With an attribute id, the reactor closes the link and raises the exception again, as the
       // adapter does in both of its forms.
       inAHandlerOf(std::bad_alloc(),
                    [&] { scene.reactor().onNotificationException(sessionAttribute); });
     },
     closes},
    {"telling its reactor of a failed allocation in a handler, without an id",
     [](Scene& scene) {
       // The reactor's form without an id differs from the adapter's: it raises nothing and leaves
       // the link open even for a failed allocation.
       quietlyInAHandlerOf(std::bad_alloc(), [&] { scene.reactor().onNotificationException(); });
     },
     keepsItOpen},

    {"closing its demultiplexer", [](Scene& scene) { scene.link().demuxer().close(); }, closes},
    {"handing its demultiplexer the peer's bytes", carryThePeersBytesThroughTheDemuxer, keepsItOpen,
     carryThePeersBytesThroughTheDemuxer},
    {"running its flow-outs", runItsFlowOuts, keepsItOpen, runItsFlowOuts},
    {"closing its demultiplexer on a failed allocation outside a handler", closeOnAFailedAllocation,
     keepsItOpen},
    {"closing its demultiplexer on a failed allocation in the host's own handler",
     [](Scene& scene) { quietlyInAHandlerOf(hostsOwn, [&] { closeOnAFailedAllocation(scene); }); },
     keepsItOpen},
    {"closing its demultiplexer on a failed allocation in a handler of one",
     [](Scene& scene) {
       quietlyInAHandlerOf(std::bad_alloc(), [&] { closeOnAFailedAllocation(scene); });
     },
     closes},
    {"running the host's action through its demultiplexer",
     [](Scene& scene) {
       bool ran = false;
       // `ran` shows that the action has run by the time the call returns. The second action shows
       // that an exception other than a failed allocation comes out with its type and text, and
       // does not close the link.
       scene.link().demuxer().closingOnAllocationFailure([&] { ran = true; });
       EXPECT_TRUE(ran);
       EXPECT_RAISES(scene.link().demuxer().closingOnAllocationFailure(
                         [] { throw std::runtime_error(hostsOwn.what()); }),
                     std::runtime_error, std::string(hostsOwn.what()));
     },
     keepsItOpen},
    {"running an action that runs out of memory through its demultiplexer",
     [](Scene& scene) {
       // The failed allocation closes the link and still reaches the host. It is caught here, so
       // that the act as a whole raises nothing.
       EXPECT_RAISES(
           scene.link().demuxer().closingOnAllocationFailure([] { throw std::bad_alloc(); }),
           std::bad_alloc, std::string(std::bad_alloc().what()));
     },
     closes},
    {"switching its demultiplexer off, and later on again",
     [](Scene& scene) { scene.link().demuxer().hasNotificationActiveIs(false); }, keepsItOpen,
     [](Scene& scene) { scene.link().demuxer().hasNotificationActiveIs(true); }},

    {"counting a change of its entity", [](Scene& scene) { scene.entity->vyxCountChange(); },
     keepsItOpen},
    {"switching its entity off, and later on again",
     [](Scene& scene) { scene.entity->hasNotificationActiveIs(false); }, keepsItOpen,
     [](Scene& scene) { scene.entity->hasNotificationActiveIs(true); }, nullptr, true},
};

// Runs one call against one case on a chain of its own, so nothing carries over between
// combinations. It checks three times: the adapter's link right after the call, the whole chain
// once everything is carried, and the chain again with a new pair in that place.
void expectExactClosedOrUnchanged(Case const& each, Call const& call) {
  SCOPED_TRACE(std::string(each.name) + ", " + call.name);
  Chain chain(each.access, each.twoHops);
  Chain::Hop& hop = chain.hops[each.target.hop];
  // Valid only until hop.connect() replaces the pair, so it is not used after the check that
  // follows the call.
  Link const& link = each.target.atMirror ? hop.links->standby : hop.links->active;
  Aaa::Status& end = *(each.target.atMirror ? hop.replica : hop.published);
  Scene scene{chain, hop, each.target.atMirror, each.target.entity(end),
              each.target.elsewhere(end)};
  // An entity may have several adapters, one for each link that it is on; the stream tells which
  // one is meant. The source's root, for example, has one for the first link and one for the
  // fan-out.
  scene.adapter = scene.entity->vyxNboAttrLogSa(link.demuxer().out());
  ASSERT_TRUE(scene.adapter);

  bool const closes = call.outcome == Outcome::closes;
  // The second text is what EXPECT_RAISES compares with when nothing was thrown, so a single check
  // covers both a refused call and a quiet one.
  std::string const refusal =
      call.outcome == Outcome::isRefused ? refusedRemount : "(nothing was raised)";
  EXPECT_RAISES(call.act(scene), Vyx::MountException, refusal);
  EXPECT_EQ(link.closed(), closes);
  // Without this the scene would keep the entity alive, and a session deleted in `meanwhile` would
  // not really end. From here on scene.reactor() may not be called for these entries.
  if (!call.holdsTheEntity)
    scene.entity = nullptr;
  // On a read-only link whose mirror is still open, a change at the mirror raises, and the rest of
  // `meanwhile` is skipped. Once the link is closed the replica is the host's own again, and the
  // same change goes through.
  try {
    each.meanwhile(chain);
  } catch (Vyx::ReadOnlyException const&) {
    EXPECT_FALSE(closes) << "only a mirror that is still open refuses its own change";
    // From here scene.link() answers the new end, while scene.adapter still belongs to the old
    // pair. What `later` does to that adapter must not close the new link.
    hop.connect(); // the refused change stays at that end, and only a new pair sweeps it away
  }
  // Carried before `later` runs, so that undoing the call meets a chain where the changes have
  // already arrived.
  chain.settle();
  if (call.later) {
    std::string const laterRefusal = call.laterRefusal ? call.laterRefusal : "(nothing was raised)";
    EXPECT_RAISES(call.later(scene), Vyx::MountException, laterRefusal);
  }
  chain.settle();
  EXPECT_EQ(chain.openDifference(), "");
  // The adapter's link must be open exactly if the call was not meant to close it, and every other
  // link must be open. For a closing call on link 0 of a two-hop chain, that is closed, open,
  // open.
  for (Chain::Hop const& other : chain.hops)
    EXPECT_EQ(other.open(), &other != &hop || !closes) << "only the link of that adapter closes";

  // The copies of a closed link may have drifted apart by now, and the scene may still hold the
  // old adapter, switched off or strong. The new pair has to bring the copies together regardless.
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

TEST(HostCalls, AStrongAdapterOrReactorKeepsItsEntityAliveUntilItIsWeakAgain) {
  // Four combinations: the adapter and its reactor, each at the publisher and at the mirror.
  for (bool const atMirror : {false, true})
    for (bool const ofTheReactor : {false, true}) {
      SCOPED_TRACE(std::string(atMirror ? "at the mirror, " : "at the publisher, ") +
                   (ofTheReactor ? "the reactor" : "the adapter"));
      Connection links(Connection::smallestBuffer);
      Status const source = filled();
      Status const replica = filled();
      links.replicate(source, replica, Access::readOnly);
      Link const& link = atMirror ? links.standby : links.active;
      Ptr<Vyx::Entity> session = (atMirror ? replica : source)->session(SessionId(1));
      Ptr<Adapter> const adapter = session->vyxNboAttrLogSa(link.demuxer().out());
      // The adapter and the reactor have different types. Seeing both through this common base
      // lets one reference stand for either, and the steps below are the same for both.
      Vyx::PtrInterface::NotifieeConst& asNotifiee = *adapter;
      Vyx::PtrInterface::NotifieeConst& made =
          ofTheReactor ? reactorOf(*session, *adapter) : asNotifiee;
      Ptr<Adapter const> const seen = adapter; // which shows the entity that it hears
      made.isWeakReferenceIs(false);
      // The test's own pointer has to go first, or it would keep the session alive and hide
      // whether the strong reference does.
      session = nullptr;
      // At the publisher the session leaves its status here; at the mirror it does so when the
      // record arrives during drain().
      source->sessionDel(SessionId(1));
      links.drain();
      EXPECT_FALSE(links.active.closed() || links.standby.closed());
      EXPECT_EQ(difference(source, replica), "");
      EXPECT_NE(seen->vyxNotifierEntity(), nullptr) << "the session lives on";

      // This gives up the last reference to the deleted session, so it ends within the call.
      // `adapter` and `seen` keep the adapter itself alive, which is why it can still be asked.
      made.isWeakReferenceIs(true);
      EXPECT_EQ(seen->vyxNotifierEntity(), nullptr) << "the session has ended";
      // Uses the same id again while the old adapter is still held. The new session must be linked
      // as an entity of its own, with nothing left over from the one that ended.
      source->sessionIs(SessionId(1))->ttyIs("vty2");
      links.drain();
      EXPECT_FALSE(links.active.closed() || links.standby.closed());
      EXPECT_EQ(difference(source, replica), "");
    }
}

/// A hook of a link's reactor, which the host calls itself, or has `Vyx::notify` call.
struct Hook {
  char const* name;
  Pick entity;
  // The id to look for in the bytes sent, and the one that a read-only end names in its refusal.
  Vyx::AttributeId attribute;
  /// Calls it, given the entity and the reactor of its adapter on the link.
  std::function<void(Vyx::Entity&, Vyx::Entity::NotifieeConst&)> call;
  /// Does the reactor take it? The others are the base's, and do nothing.
  bool sends = true;
  /// Changes what the hook sends at that end, so that no link hears of it.
  std::function<void(Aaa::Status&)> quietly = [](Aaa::Status&) {};
};

// The cast raises std::bad_cast if the reactor is not one for sessions, so a hook that uses it
// must pick a session as its entity. The same goes for asStatus() and the root.
Aaa::Session::NotifieeConst& asSessions(Vyx::Entity::NotifieeConst& reactor) {
  return dynamic_cast<Aaa::Session::NotifieeConst&>(reactor);
}
Aaa::Status::NotifieeConst& asStatus(Vyx::Entity::NotifieeConst& reactor) {
  return dynamic_cast<Aaa::Status::NotifieeConst&>(reactor);
}
/// Only the member arrives: what is put into it before it is announced stays at this end.
void addAQuietSession(Aaa::Status& status) { status.newSession(SessionId(7)); }

// The members are made with the `new...` calls, which announce nothing, so calling the hook is
// what sends them. Session 99 has no such step: neither end holds it, and the hook must still send
// a record that names the attribute.
std::vector<Hook> const hooks = {
    {"a text", sessionOf, 269, [](auto&, auto& reactor) { asSessions(reactor).onTty(); }},
    {"a number", rootOf, 260, [](auto&, auto& reactor) { asStatus(reactor).onNextSessionId(); }},
    {"a child", rootOf, 263, [](auto&, auto& reactor) { asStatus(reactor).onCounters(); }, true,
     [](Aaa::Status& status) { status.newCounters()->authnFailIs(8); }},
    {"a session", rootOf, 261,
     [](auto&, auto& reactor) { asStatus(reactor).onSession(SessionId(7)); }, true,
     addAQuietSession},
    {"an account", rootOf, 258, [](auto&, auto& reactor) { asStatus(reactor).onAccount("zed"); },
     true, [](Aaa::Status& status) { status.newAccount("zed", UserId(8)); }},
    {"a session's property", sessionOf, 272,
     [](auto&, auto& reactor) { asSessions(reactor).onProperty("q"); }, true,
     [](Aaa::Status& status) { status.session(SessionId(1))->newProperty("q"); }},
    {"an entry of an index", rootOf, 262,
     [](auto&, auto& reactor) { asStatus(reactor).onPidToSession(5); }, true,
     [](Aaa::Status& status) { status.newPidToSession(5, status.session(SessionId(2))); }},
    {"a session that neither end has", rootOf, 261,
     [](auto&, auto& reactor) { asStatus(reactor).onSession(SessionId(99)); }},
    {"the sessions without a key", rootOf, 261,
     [](auto&, auto& reactor) { asStatus(reactor).onSession(); }, false},
    {"the sessions at once", rootOf, 261,
     [](auto&, auto& reactor) { asStatus(reactor).onSessionvyxImmediate(); }, false},
    {"a text, through notify", sessionOf, 269,
     [](Vyx::Entity& entity, auto&) {
       Vyx::notify(entity, 269, &Aaa::Session::NotifieeConst::onTty);
     }},
    {"a session, through notify", rootOf, 261,
     [](Vyx::Entity& entity, auto&) {
       Vyx::notify<Aaa::Status::NotifieeConst, SessionId>(
           entity, 261, &Aaa::Status::NotifieeConst::onSession, SessionId(7));
     },
     true, addAQuietSession},
};

struct End {
  char const* name;
  Access access;
  bool atMirror;
};

// Of these, only the read-only mirror refuses; the other three must send.
std::vector<End> const ends = {
    {"the publisher of a read-only link", Access::readOnly, false},
    {"the publisher of a writable link", Access::readWrite, false},
    {"a writable mirror", Access::readWrite, true},
    {"a read-only mirror", Access::readOnly, true},
};

/// Does any record that the bytes hold stand for that attribute of that entity, or for a member
/// of it?
bool namesTheAttribute(std::span<std::byte const> bytes, Vyx::EntityId entity,
                       Vyx::AttributeId attribute) {
  // Both the entity and the attribute have to match, so a record for a different entity does not
  // count. std::abs lets a record that carries the negated id count as well.
  for (Records::Record const& record : Records::decode(bytes))
    if (record.entity == entity.value() && std::abs(record.attribute) == attribute)
      return true;
  return false;
}

TEST(HostCalls, AReactorsHookSendsWhatItsEntityHoldsOrRaisesAtAReadOnlyEnd) {
  for (End const& end : ends)
    for (Hook const& hook : hooks) {
      SCOPED_TRACE(std::string(end.name) + ", " + hook.name);
      Connection links(Connection::smallestBuffer);
      Status const source = filled();
      Status const replica = filled();
      links.replicate(source, replica, end.access);
      Link& link = end.atMirror ? links.standby : links.active;
      Aaa::Status& at = *(end.atMirror ? replica : source);
      // Access alone does not decide this: the publisher of a read-only link may still send.
      bool const readOnly = end.atMirror && end.access == Access::readOnly;
      // Skipped at a read-only end, because the hook's refusal sends nothing and the quiet change
      // would leave the copies different. The hook is then called for a member that does not exist
      // there, and must refuse all the same.
      if (!readOnly)
        hook.quietly(at);
      Ptr<Vyx::Entity> const entity = hook.entity(at);
      Ptr<Adapter> const adapter = entity->vyxNboAttrLogSa(link.demuxer().out());
      ASSERT_TRUE(adapter);
      // Shows that the quiet change was not sent, so that whatever is found below comes from the
      // hook.
      ASSERT_TRUE(link.output().empty());

      // Hooks that the reactor does not take must stay silent even at a read-only end, so a
      // refusal is expected only if `sends` is set as well.
      std::string const refusal =
          readOnly && hook.sends
              ? "write to a read-only mount: " + std::string(entity->fullName().view()) +
                    " attribute: " + std::string(entity->attributeString(hook.attribute).view())
              : "(nothing was raised)";
      EXPECT_RAISES(hook.call(*entity, reactorOf(*entity, *adapter)), Vyx::ReadOnlyException,
                    refusal);
      bool const sends = hook.sends && !readOnly;
      // Checks both ways: a hook that sends must name its attribute, and one that does not, or is
      // refused, must leave no bytes at all.
      EXPECT_EQ(namesTheAttribute(link.output(), adapter->entityId(), hook.attribute), sends);
      EXPECT_EQ(link.output().empty(), !sends);
      links.drain();
      EXPECT_FALSE(links.active.closed() || links.standby.closed());
      EXPECT_EQ(difference(source, replica), "");
    }
}

/// Carries the bytes from one end to the other through the demultiplexers alone, and answers how
/// many it carried.
std::size_t carryByTheDemuxers(Link& from, Link& to) {
  // Runs first, so that what waits for room is written into the stream before its pending bytes
  // are read. The next call can then write more, since outputSent() has made room.
  from.demuxer().runFlowOuts();
  std::span<std::byte const> const pending = from.demuxer().out()->pending();
  // A copy, since `pending` is a view of the stream and outputSent() gives those bytes up before
  // the other end reads them.
  std::vector<std::byte> const wire(pending.begin(), pending.end());
  from.outputSent(wire.size());
  to.demuxer().input(wire);
  return wire.size();
}

TEST(HostCalls, TheDemultiplexersCarryWhatWaitsAsTheLinksDo) {
  for (Access const access : {Access::readOnly, Access::readWrite}) {
    Connection links(Connection::smallestBuffer);
    Status const source = filled();
    Status const replica = filled();
    links.replicate(source, replica, access);
    // More than the buffer takes, so that most of it waits for the flow-outs.
    source->session(SessionId(1))->remoteUserIs(std::string(300000, 'u'));
    // Adds the 390 sessions 10 to 399 behind the long text, so many separate records wait as well
    // as one large value.
    for (std::uint32_t id = 10; id < 400; ++id)
      source->sessionIs(SessionId(id))->ttyIs("vty");
    if (access == Access::readWrite)
      replica->accountIs("cy", UserId(3));
    std::size_t rounds = 0;
    // Adding the two counts makes both directions run in each round; a logical "or" would skip the
    // second while the first still had bytes. The loop ends once a whole round has carried
    // nothing, and the limit of 100 stops it if the ends keep answering each other.
    while (carryByTheDemuxers(links.active, links.standby) +
               carryByTheDemuxers(links.standby, links.active) !=
           0)
      ASSERT_LT(++rounds, 100U);
    // Only rounds that carried something are counted. Had everything been written at once, there
    // would be far fewer, and the flow-outs would not have been put to use.
    EXPECT_GT(rounds, 4U) << "the flow-outs wrote in steps";
    EXPECT_FALSE(links.active.closed() || links.standby.closed());
    EXPECT_EQ(difference(source, replica), "");
  }
}

TEST(HostCalls, BindingAnAdapterToItsOwnEntityLeavesTheLinkOpen) {
  Chain chain(Access::readWrite, false);
  Chain::Hop& hop = chain.hops.front();
  // Takes each end in turn, and adds an account there after the binding to show that the adapter
  // still hears its entity.
  for (Link* const link : {&hop.links->active, &hop.links->standby}) {
    Status const& root = link == &hop.links->active ? hop.published : hop.replica;
    // Binding to another entity or to none closes the link, so an adapter bound to the entity it
    // already hears has to be told apart from that.
    root->vyxNboAttrLogSa(link->demuxer().out())->notifierIs(root);
    root->accountIs(link == &hop.links->active ? "fay" : "gus", UserId(6));
  }
  chain.settle();
  EXPECT_TRUE(hop.open());
  EXPECT_EQ(chain.openDifference(), "");
  // "ann" and "old" from filled(), "fay" added here and "gus" from the replica: four only if the
  // change at the mirror came back.
  EXPECT_EQ(chain.source()->account().size(), 4U);
}

TEST(HostCalls, AClosedEndRaisesFromInputAndItsPeerCanBeDropped) {
  Chain chain(Access::readOnly, false);
  Chain::Hop& hop = chain.hops.front();
  // Closes the standby end by leaving its root adapter without an entity. The active end has not
  // been told, which is what the next steps need.
  hop.replica->vyxNboAttrLogSa(hop.links->standby.demuxer().out())->notifierIs(nullptr);
  // Gives the active end something to send, so that carry() has bytes to hand to the closed end.
  chain.source()->accountIs("hal", UserId(7));
  EXPECT_RAISES(Connection::carry(hop.links->active, hop.links->standby), Vyx::LinkClosedException,
                "the link is closed");
  hop.links = nullptr; // the host drops the connection, and both ends with it
  // The source was on two links, the first and the fan-out. Dropping the first pair must take
  // exactly its own adapter off the source, although one of its ends had closed before.
  EXPECT_EQ(chain.source()->notifiees().count(), 1U) << "the other link's adapter";
  // With both pairs gone, no adapter may stay behind on either status. The chain's open() and
  // settle() can no longer be used, as they dereference `links`.
  chain.hops.back().links = nullptr;
  EXPECT_TRUE(chain.source()->notifiees().empty());
  EXPECT_TRUE(chain.standby()->notifiees().empty());
}

} // namespace

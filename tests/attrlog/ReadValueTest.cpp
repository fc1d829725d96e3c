// The frame around a record, and the readers of values, texts and references.
#include "tests/support/Raises.h"
#include "tests/support/ScriptedPeer.h"

#include <Vyx/core/Dir.h>

namespace {

using namespace Records;
using Vyx::MsgChannel::Mode;

// The wire form of a host: its name, its two port numbers and its VRF, in the order of HostSpec's
// arguments.
Items server(std::string const& name) { return text(name) + u16(49) + u16(50) + text("mgmt"); }

TEST(ReadValue, IsAppliedOnceAndNotEchoed) {
  Mirror<Aaa::Session> session(Aaa::SessionId(1));
  List const records = {
      {3, 260, real(1.5)}, {3, 265, u32(1)}, {3, 267, u32(77)}, {3, 269, chunk("tty0")}};
  std::uint32_t const version = session->version();
  session.receive(records);
  // The same values a second time change nothing, so the notifications and the four version steps
  // below come from the first pass alone.
  session.receive(records);
  EXPECT_EQ(session.heard(), "onStartTimeInUtc() onState() onSessionPid() onTty()");
  EXPECT_EQ(session->version(), version + 4);
  EXPECT_EQ(session->readCount(), 0U);
  EXPECT_EQ(session->startTimeInUtc(), 1.5);
  EXPECT_EQ(session->state(), Aaa::established);
  EXPECT_EQ(session->sessionPid(), 77U);
  EXPECT_EQ(session->tty(), "tty0");
  EXPECT_EQ(session.sent(), List{});

  session->sessionPidIs(78); // no mark is left over from the records that changed nothing
  // The change must go out, because a mark left on the adapter would mute it, as the muting cases
  // in GateTest show.
  EXPECT_EQ(session.sent(), List{fixed(3, 267, u32(78))});
}

TEST(ReadValue, ANotifieesOwnChangeIsSent) {
  Mirror<Aaa::Counters> counters;
  // The reaction runs while record 258 is still being applied. Its change to 259 is a local one
  // and has to be sent, whereas 258 itself must not go back to the peer.
  counters.recorder->reaction = [&] { counters->authnFailIs(2); };
  counters.receive({{3, 258, u32(1)}});
  EXPECT_EQ(counters.sent(), List{fixed(3, 259, u32(2))});
}

TEST(ReadValue, AnUnknownEnumeratorIsCountedAndStored) {
  Mirror<Aaa::AcctMethodList> list("exec");
  list.receive({{3, 259, u32(2)}, {3, 262, u32(3)}});
  EXPECT_EQ(list->defaultAction(), Aaa::stopOnly);
  EXPECT_EQ(static_cast<unsigned>(list->consoleAction()), 3U);
  EXPECT_EQ(list.link.demuxer().unknownEnums(), 1U);
  // Reading without applying counts as well, so the counter goes from 1 to 2.
  list.present({3, 259, u32(7)});
  EXPECT_EQ(list.link.demuxer().unknownEnums(), 2U);
}

TEST(ReadValue, ReachesThePluginsOverride) {
  // The reader has to go through the virtual setter: 1000 arrives and 500 is stored. Writing to
  // the base class directly would leave 1000.
  struct Halving : AaaPlugin::Config {
    using Config::Config;
    void timeoutIs(AaaPlugin::Timeout const& timeout) override {
      Config::timeoutIs(AaaPlugin::Timeout(timeout.value() / 2));
    }
  };
  Mirror<AaaPlugin::Config> config(Vyx::Ptr<AaaPlugin::Config>(new Halving("radius")));
  config.receive({{3, 260, real(1000)}});
  EXPECT_EQ(config->timeout().value(), 500);
}

TEST(ReadValue, TheQueueTakesItsMetadataAndMembersByIndex) {
  Mirror<Aaa::HostGroup> group("servers");
  std::uint32_t const version = group->version();
  group.receive({{3, 258, u32(0) + u32(0)}});
  EXPECT_EQ(group->version(), version);
  group.receive(
      {{3, 259, u32(4) + server("b")}, {3, 259, u32(2) + server("a")}, {3, -259, u32(9)}});
  // The members arrive as 4 and then 2 and are heard in that order, but the queue keeps them by
  // index. Deleting index 9, which is not there, is not heard.
  EXPECT_EQ(group.heard(), "onMemberMetadata() onMember(4) onMember(2)");
  EXPECT_EQ(keysOf(group->member()), "2 4");
  EXPECT_EQ(group->member(2).spec(), Aaa::HostSpec("a", 49, 50, L3::VrfName("mgmt")));
  EXPECT_EQ(group.sent(), List{});
}

TEST(ReadFrame, RefusesASecondRecordWhileOneIsApplied) {
  Mirror<Aaa::Counters> counters;
  auto& adapter = counters.adapter(3);
  // Stands in for a record that is still being applied. The refusal must leave this mark set,
  // since it belongs to the outer record, and must not store the new value.
  adapter.vyx_bitSet().set(0x10);
  EXPECT_RAISES(counters.receive({{3, 258, u32(1)}}), Vyx::InternalException,
                "entity reactor is already active");
  EXPECT_TRUE(adapter.vyx_bitSet().any(0x10));
  EXPECT_EQ(counters->authnSuccess(), 0U);
}

TEST(ReadFrame, TellsTheOwnerOfTextsReferencesChildrenAndSyncModes) {
  // A plain value and a deletion leave the owner idle. An empty text and a null reference count
  // like full ones and switch it to data.
  std::pair<Record, Mode> const cases[] = {
      {{3, 267, u32(1)}, Mode::idle}, {{3, -272, text("p")}, Mode::idle},
      {{3, 268}, Mode::data},         {{3, 259, u64(0)}, Mode::data},
      {syncMode(3, 0), Mode::sync},   {child(3, 272, text("p"), 5), Mode::data},
  };
  for (auto const& [record, mode] : cases) {
    Mirror<Aaa::Session> session(Aaa::SessionId(1));
    session.receive({record});
    EXPECT_EQ(session.adapter(3).owner()->mode(), mode) << record;
  }
}

TEST(ReadFrame, TheClosingSyncModeMarksTheDirectorysEntry) {
  Mirror<Aaa::Config> config("aaa");
  auto const directory = Vyx::makePtr<Vyx::Dir>("top");
  auto const entry = directory->entryIs(config.entity);
  // Mode 2 leaves the entry local; it is mode 1 that closes the sync and marks the copy as
  // complete.
  config.receive({syncMode(3, 2)});
  EXPECT_EQ(entry->state(), Vyx::Dir::Entry::State::local);
  config.receive({syncMode(3, 1)});
  EXPECT_EQ(entry->state(), Vyx::Dir::Entry::State::synchronized);
}

// The closing sync mode removes a stale member, and a notifiee of that binds the adapter to an
// entity of another directory, which closes the link: no copy is complete, so no entry changes.
TEST(ReadFrame, TheClosingSyncModeMarksNoEntryOnceANotifieeClosedTheLink) {
  // This child exists here before the link does, and the peer does not announce it, which makes it
  // stale when the sync closes.
  auto const stale = Aaa::configFactory("aaa");
  stale->hostgroupIs("gone");
  Mirror<Aaa::Config> config(stale);
  auto const other = Aaa::configFactory("other");
  auto const directory = Vyx::makePtr<Vyx::Dir>("top");
  auto const elsewhere = Vyx::makePtr<Vyx::Dir>("elsewhere");
  auto const entries = {directory->entryIs(config.entity), elsewhere->entryIs(other)};
  Vyx::Ptr<Vyx::Entity::VyxNboAttrLogSa> const adapter = &config.adapter(3);
  config.receive({syncMode(3, 2)});
  // The reaction is set between the two modes, so that it runs on the removal of "gone", inside
  // the handling of the closing mode.
  config.recorder->reaction = [&] { adapter->notifierIs(other); };
  config.receive({syncMode(3, 1)});
  EXPECT_TRUE(config.link.closed());
  EXPECT_EQ(config.heard(), "onHostgroup(gone)");
  for (auto const& entry : entries)
    EXPECT_EQ(entry->state(), Vyx::Dir::Entry::State::local) << entry->entity()->name();
}

TEST(ReadFromOwnStream, AnswersWithTheLocalValue) {
  // A record on our own stream names an attribute and perhaps a key, and the answer gives what is
  // stored here now: the value, or a deletion if there is none. A deletion of "held" is therefore
  // answered with the child. The value itself may stay unread, 7 bytes for a text chunk and 8 for
  // a child's id.
  struct Case {
    Record record;
    std::size_t unread;
    Record answer;
  };
  Case const cases[] = {
      {{3, 267, u32(9)}, 0, fixed(3, 267, u32(77))},
      {{3, 269, chunk("new")}, 7, {3, 269, chunk("tty0")}},
      {child(3, 272, text("none"), 7), 8, {3, -272, text("none")}},
      {{3, -272, text("held")}, 0, child(3, 272, text("held"), 5)},
      {{5, 258, text("k") + chunk("new")}, 7, {5, 258, text("k") + chunk("v")}},
      {{5, -258, text("other")}, 0, {5, -258, text("other")}},
  };
  Mirror<Aaa::Session> session(Aaa::SessionId(1));
  session.receive({{3, 267, u32(77)},
                   {3, 269, chunk("tty0")},
                   child(3, 272, text("held"), 5),
                   {5, 258, text("k") + chunk("v")}});
  std::uint32_t const version = session->version();
  for (Case const& each : cases) {
    EXPECT_EQ(session.present(each.record), each.unread) << each.record;
    EXPECT_EQ(session.sent(), List{each.answer});
  }
  // None of the presented values was stored, which is also why the rows do not influence each
  // other.
  EXPECT_EQ(session->version(), version);
}

TEST(ReadFromOwnStream, ChecksTheValueButNotThePeersRights) {
  Mirror<AaaPlugin::Config> config("radius");
  config.adapter(3).vyx_bitSet().set(0x8);
  // The range is checked while the value is read, even though it would not be stored.
  EXPECT_RAISES(config.present({3, 260, real(0.5)}), Vyx::RangeException,
                "Timeout::value < 1.0 or > 1000.0 not allowed");
  // The payload is read to its end and answered with a deletion, as no interface is set for "red".
  EXPECT_EQ(config.present({3, 259, text("red") + text("eth0")}), 0U);
  EXPECT_EQ(config.sent(), (List{{3, -259, text("red")}}));
}

TEST(ReadFromOwnStream, AUseridRecordNeedsAnAccount) {
  Mirror<Aaa::Status> status("status");
  status.receive({child(3, 258, text("ann") + u32(42), 5)});
  // The record carries no user id of its own; the key comes from the account it refers to. A null
  // reference therefore gives no key to answer for, while account 5 gives 42, for which the index
  // has no entry yet.
  EXPECT_RAISES(status.present({3, 259, u64(0)}), Vyx::RangeException,
                "null _userid parameter to mutator for Aaa::Status::userid not allowed\"");
  status.present({3, 259, u64(5)},
                 status.link.demuxer().out(Vyx::frameworkKey())->reverseLog(Vyx::frameworkKey()));
  EXPECT_EQ(status.sent(), (List{{3, -259, u32(42)}}));
}

struct ReadText : testing::Test {
  static constexpr int service = 268;
  static constexpr int tty = 269;

  Mirror<Aaa::Session> session{Aaa::SessionId(1)};
};

TEST_F(ReadText, IsAppliedWithItsLastChunk) {
  // The number after each piece counts the bytes still to come: 3 after "ab", 1 after "cd". The
  // record without payload in between neither ends the text nor clears what has been collected.
  session.receive({{3, tty, chunk("ab", 3)}, {3, tty, laterChunk("cd", 1)}, {3, tty}});
  EXPECT_EQ(session.heard(), "");
  EXPECT_EQ(session.flowIns(), 1U);
  session.receive({{3, tty, laterChunk("e")}});
  EXPECT_EQ(session->tty(), "abcde");
  EXPECT_EQ(session.flowIns(), 0U);

  // With a transfer opened but no byte received, the same empty record is a whole value: it clears
  // the text and ends the transfer.
  session.receive({beginMarker(3, tty), {3, tty}});
  EXPECT_EQ(session->tty(), "");
  EXPECT_EQ(session.heard(), "onTty() onTty()");
  EXPECT_EQ(session.flowIns(), 0U);
}

TEST_F(ReadText, EitherEndMarkerDropsItsOwnAttributesHalf) {
  for (std::uint32_t const type : {1U, 2U}) {
    // The marker for the other attribute must leave this half alone, so one flow in stays open
    // until the marker for tty itself arrives.
    session.receive({{3, tty, chunk("ab", 1)}, marker(3, service, type)});
    EXPECT_EQ(session.flowIns(), 1U);
    session.receive({marker(3, tty, type)});
    EXPECT_EQ(session.flowIns(), 0U);
  }
  EXPECT_EQ(session.heard(), "");
}

TEST_F(ReadText, ChunksJoinOnlyWithinOneAttribute) {
  // One byte of this text is outstanding. It has to survive both the failure on tty and a complete
  // text there before "h" finishes it.
  session.receive({{3, service, chunk("ss", 1)}});
  EXPECT_RAISES(session.receive({{3, tty, laterChunk("x")}}), Vyx::AttrLogRecordException,
                "chunk continues no text");
  session.receive({{3, tty, chunk("tty0")}, {3, service, laterChunk("h")}});
  EXPECT_EQ(session->tty(), "tty0");
  EXPECT_EQ(session->service(), "ssh");
}

TEST_F(ReadText, ChunksJoinOnlyWithinOneKey) {
  // The half of "a" outlasts a whole value under "b" and even a deletion of "a", and becomes "12".
  // The half of "c" must not be continued by a chunk for "d", and as it stays unfinished it does
  // not count among the two values.
  session.receive({child(3, 272, text("p"), 5),
                   {5, 258, text("a") + chunk("1", 1)},
                   {5, 258, text("b") + chunk("whole")},
                   {5, -258, text("a")},
                   {5, 258, text("a") + laterChunk("2")},
                   {5, 258, text("c") + chunk("3", 1)}});
  EXPECT_THROW(session.receive({{5, 258, text("d") + laterChunk("4")}}),
               Vyx::AttrLogRecordException);
  auto const property = session->property("p");
  EXPECT_EQ(property->attr().size(), 2U);
  EXPECT_EQ(property->attr("a"), "12");
  EXPECT_EQ(property->attr("b"), "whole");
}

// Records of the peer that reach no entity would leave the copy apart for good: the link closes,
// whichever adapter it is, and whether the host binds it to another entity or to none.
TEST_F(ReadText, AnAdapterThatTheHostBindsElsewhereClosesTheLinkAndKeepsWhatWasApplied) {
  for (bool const ofChild : {false, true})
    for (bool const elsewhere : {false, true}) {
      SCOPED_TRACE(std::string(ofChild ? "a child" : "the root") +
                   (elsewhere ? ", elsewhere" : ""));
      Mirror<Aaa::Session> each(Aaa::SessionId(1));
      // Both adapters hold an unfinished text when the link closes, so a chunk that was still
      // accepted afterwards would show up as a stored value.
      each.receive({child(3, 272, text("p"), 5),
                    {3, tty, chunk("ab", 2)},
                    {5, 258, text("a") + chunk("1", 1)}});
      auto const property = each->property("p");
      // Both branches are converted to a pointer to Entity because the conditional operator needs
      // a common type.
      Vyx::Ptr<Vyx::Entity> const other =
          ofChild ? Vyx::Ptr<Vyx::Entity>(Vyx::makePtr<Aaa::SessionProperty>("p"))
                  : Vyx::Ptr<Vyx::Entity>(Vyx::makePtr<Aaa::Session>(Aaa::SessionId(1)));
      Vyx::Ptr<Vyx::Entity::VyxNboAttrLogSa> const adapter = &each.adapter(ofChild ? 5 : 3);
      adapter->notifierIs(elsewhere ? other : nullptr);
      EXPECT_TRUE(each.link.closed());
      EXPECT_RAISES(
          each.receive({{3, tty, laterChunk("cd")}, {5, 258, text("a") + laterChunk("2")}}),
          Vyx::LinkClosedException, "the link is closed");
      // Binding the adapter to its entity again does not revive the link: nothing is sent and
      // neither half is completed. The child made before the closing stays.
      adapter->notifierIs(ofChild ? Vyx::Ptr<Vyx::Entity>(property)
                                  : Vyx::Ptr<Vyx::Entity>(each.entity));
      EXPECT_EQ(each.sent(), List{});
      EXPECT_EQ(each->tty(), "");
      EXPECT_EQ(property->attr().size(), 0U);
      EXPECT_EQ(each.heard(), "onProperty(p)");
    }
}

TEST_F(ReadText, AFailureLeavesNothingForTheNextValue) {
  // Each bad payload follows a half with one byte outstanding: one has just two bytes, the other
  // brings 8 where 1 is expected. The "c" afterwards would fit that gap, so its refusal proves
  // that the half was dropped.
  for (Items const& bad : {u16(0), laterChunk("too long")}) {
    session.receive({{3, tty, chunk("ab", 1)}});
    EXPECT_THROW(session.receive({{3, tty, bad}}), Vyx::AttrLogRecordException);
    EXPECT_THROW(session.receive({{3, tty, laterChunk("c")}}), Vyx::AttrLogRecordException);
  }
  EXPECT_EQ(session->tty(), "");
}

TEST_F(ReadText, FinishingOneLeavesAnotherAttributesTransferOpen) {
  // The finished text must end its own transfer alone. The one begun for 272 stays open until its
  // commit.
  session.receive({beginMarker(3, 272), {3, tty, chunk("a", 1)}, {3, tty, laterChunk("b")}});
  EXPECT_TRUE(session.adapter(3).handlingFlowInFor(272));
  session.receive({commitMarker(3, 272)});
  EXPECT_EQ(session.flowIns(), 0U);
}

TEST(ReadReference, LeadsToTheAnnouncedEntityOrClears) {
  Mirror<Aaa::Status> status("status");
  status.receive({child(3, 258, text("ann") + u32(42), 5), child(3, 261, u32(1), 7),
                  orphan("Aaa::Account", text("guest") + u32(43), 9)});
  auto const session = status->session(Aaa::SessionId(1));
  // References use the ids from the announcements. For 259 the key 42 comes from account 5 itself,
  // whereas 262 carries its key, 100, before the id. Account 9 was announced without a parent and
  // can still be referred to.
  status.receive({{3, 259, u64(5)}, {3, 262, u32(100) + u64(7)}, {7, 259, u64(9)}});
  EXPECT_EQ(status->userid(Aaa::UserId(42)), status->account("ann"));
  EXPECT_EQ(status->pidToSession(100), session);
  EXPECT_EQ(session->account()->name(), "guest");
  EXPECT_FALSE(session->account()->parent());

  status.heard();
  // An id of 0 clears: entry 100 goes and is heard, while 101 was not there and stays silent. The
  // recorder listens to the status, so the session's own change does not appear.
  status.receive({{3, 262, u32(100) + u64(0)}, {3, 262, u32(101) + u64(0)}, {7, 259, u64(0)}});
  EXPECT_EQ(status.heard(), "onPidToSession(100)");
  EXPECT_TRUE(status->pidToSession().empty());
  EXPECT_FALSE(session->account());
  EXPECT_EQ(status.sent(), List{});
}

} // namespace

// Steps and the flushes of collections. Numeric keys walk in the order 0, 2, 1, 3.
#include "tests/attrlog/Sender.h"

namespace {

using namespace Aaa;
using namespace Records;

struct FlowOutStep : SenderTest {
  void methodIs(std::uint32_t index, char const* name = "m") {
    methods->methodIs(MethodIndex(index), AuthenMethod(name));
  }
  // Expects the list to be entity 3, the number that the first mounted entity gets in these tests.
  static Record method(std::uint32_t index, char const* name = "m") {
    return {3, 259, u32(index) + text(name)};
  }
  /// Runs the flow-outs with room for a begin marker and one short record, or for two of those.
  List twoRecords() {
    leaveRoom(recordRoom + 41);
    return stepped();
  }
};

// The setters run in the order 280, 274, 264, 280, but the records come out by id, and 280 appears
// once with the later value 2. The change to 277 finds room and still waits, because earlier marks
// are owed; it then takes its place between 274 and 280.
TEST_F(FlowOutStep, WritesWhatIsMarkedInIdOrderWithTheLatestValues) {
  mount(config);
  fill();
  config->dscpValueIs(1);
  config->shellIs("a");
  config->loggingOnSuccessIs(true);
  config->dscpValueIs(2);
  written();
  config->consoleAuthzIs(true); // has room, but does not overtake
  EXPECT_RECORDS(written());
  EXPECT_RECORDS(drained(), fixed(3, 264, u8(1)), {3, 274, chunk("a")}, fixed(3, 277, u8(1)),
                 fixed(3, 280, u32(2)));
}

TEST_F(FlowOutStep, TheStartIdDividesTheAttributes) {
  config->shellIs("sh");
  auto const adapter = mount(config);
  // The last attribute is 280, so 281 is the first start that leaves nothing to send.
  for (int const above : {281, 0x7fffffff, -1})
    EXPECT_FALSE(adapter->flowOutIs(out, {}, false, above)->hasDirtyAttributes()) << above;
  Record const from277[] = {fixed(3, 277, u8(0)), fixed(3, 280, u32(0))};
  struct Case {
    Vyx::AttributeId start;
    List records;
  };
  // clang-format off
  for (Case const& each : {
           // The start id is included: 277 sends 277 and 280, though both still hold zero.
           // Starting at 276 adds that collection, whose markers come even with no member between
           // them.
           Case{277, {from277[0], from277[1]}},
           Case{276, {beginMarker(3, 276), commitMarker(3, 276), from277[0], from277[1]}},
           Case{270, {beginMarker(3, 270), commitMarker(3, 270), fixed(3, 271, u8(0)),
                      beginMarker(3, 273), commitMarker(3, 273), {3, 274, chunk("sh")},
                      beginMarker(3, 276), commitMarker(3, 276), from277[0], from277[1]}}}) {
    // clang-format on
    demuxer->createFlowOut(Vyx::frameworkKey(), *adapter, {}, false, each.start);
    EXPECT_EQ(drained(), each.records) << each.start;
  }
}

TEST_F(FlowOutStep, AnswersWhereTheNextOneBegins) {
  session->serviceIs(std::string(chunkBytes + 1, 's'));
  auto const adapter = mount(session);
  adapter->doThis();
  fill();
  EXPECT_EQ(adapter->handleAttrFlowOut(0), 259);
  written();
  // 262 lies in the gap between 261 and 265, and 274 is past the last attribute, 273. Neither is
  // owed, so the answer is 0 and nothing is written.
  EXPECT_EQ(adapter->handleAttrFlowOut(262), 0);
  EXPECT_EQ(adapter->handleAttrFlowOut(274), 0);
  EXPECT_RECORDS(written());

  // With room for one record a step: after an unfinished attribute, its own id.
  std::vector<int> results;
  // The test for an empty list lets the first round start at id 0; after that a 0 ends the loop.
  // The limit of 15 is above the 13 answers expected and stops a walk that never finishes.
  for (int id = 0; results.size() < 15 && (results.empty() || id != 0); written()) {
    leaveRoom(recordRoom);
    results.push_back(id = adapter->handleAttrFlowOut(id));
  }
  // 268 comes twice: first as the successor of 267, then again because its text is one byte longer
  // than a chunk and only the first chunk has left.
  EXPECT_EQ(results, (std::vector{260, 261, 265, 266, 267, 268, 268, 269, 270, 271, 272, 273, 0}));

  // After a finished text, 0 if nothing else is owed.
  session->ttyIs("t");
  leaveRoom(recordRoom);
  EXPECT_EQ(adapter->handleAttrFlowOut(0), 0);
  EXPECT_RECORDS(drained(), {3, 269, chunk("t")});
}

// 264 is marked when the walk has already passed it at 265. The walk first goes on to 280 and only
// then comes round to 264.
TEST_F(FlowOutStep, GoesRoundAgainForAMarkBehindIt) {
  mount(config);
  fill();
  config->loggingOnFailureIs(true);
  config->dscpValueIs(1);
  written();
  leaveRoom(recordRoom);
  EXPECT_RECORDS(stepped(), fixed(3, 265, u8(1)));
  config->loggingOnSuccessIs(true);
  EXPECT_RECORDS(drained(), fixed(3, 280, u32(1)), fixed(3, 264, u8(1)));
}

// Key 1 was deleted and set again, so only its new value leaves, with no deletion before it. Key 2
// leaves once, with its latest value, and the untouched key 3 not at all. The order is the walk's:
// 0, 2, 1.
TEST_F(FlowOutStep, DirtyKeysLeaveAsTheyAreByThenWithoutMarkers) {
  methodIs(0), methodIs(1), methodIs(3);
  mount(methods);
  fill();
  methods->methodDel(MethodIndex(0));
  methods->methodDel(MethodIndex(1));
  methodIs(1, "again");
  methodIs(2, "old"), methodIs(2, "new");
  EXPECT_RECORDS(drained(), {3, -259, u32(0)}, method(2, "new"), method(1, "again"));
}

// 260 and 263 are two keyed collections of one entity. Keys 3 and 0 are marked in 260 after its
// turn, so 263 goes first; on the next round they leave as 0, 3, the order of the walk and not
// that of the calls.
TEST_F(FlowOutStep, DirtyKeysMarkedAfterAPassLeaveInTheirOrder) {
  auto const acct = acctMethodListFactory("acct");
  auto const entry = [](int id, std::uint32_t index) {
    return Record{3, id, u32(index) + text("m")};
  };
  mount(acct);
  fill();
  acct->defaultMethodIs(MethodIndex(1), AcctMethod("m"));
  acct->consoleMethodIs(MethodIndex(0), AcctMethod("m"));
  written();
  leaveRoom(recordRoom);
  EXPECT_RECORDS(stepped(), entry(260, 1));
  acct->defaultMethodIs(MethodIndex(3), AcctMethod("m"));
  acct->defaultMethodIs(MethodIndex(0), AcctMethod("m"));
  EXPECT_RECORDS(drained(), entry(263, 0), entry(260, 0), entry(260, 3));
}

// After key 0 the walk would reach key 2, which is deleted during the pause. The resend continues
// with 1 and 3 and sends 3 once, already with its new value. The change to 0, behind the walk, and
// the deletion of 2 follow after the commit marker.
TEST_F(FlowOutStep, AResendGoesOnBehindABookmarkThatHasGone) {
  methodIs(0), methodIs(1), methodIs(2), methodIs(3);
  mount(methods)->doThis();
  EXPECT_RECORDS(twoRecords(), beginMarker(3, 259), method(0));
  methods->methodDel(MethodIndex(2));
  methodIs(0, "behind");
  methodIs(3, "ahead");
  EXPECT_RECORDS(drained(), method(1), method(3, "ahead"), commitMarker(3, 259),
                 method(0, "behind"), {3, -259, u32(2)});
}

// The pause falls between the begin marker and the first member. The next step must send that
// member without a second begin marker, and after the commit nothing may be left.
TEST_F(FlowOutStep, AMemberIsStillOwedWhenTheBeginMarkerTookTheLastRoom) {
  methodIs(0);
  mount(methods)->doThis();
  leaveRoom(recordRoom);
  EXPECT_RECORDS(stepped(), beginMarker(3, 259));
  leaveRoom(recordRoom);
  EXPECT_RECORDS(stepped(), method(0), commitMarker(3, 259));
  EXPECT_RECORDS(drained());
}

// A keyed collection would send only the changed entry. A queue finishes the resend under way,
// without the new value at 0, and then sends all its members again between fresh markers.
TEST_F(FlowOutStep, AQueueThatChangesBehindAPausedResendIsSentOnceMore) {
  auto const member = [](std::uint32_t index, char const* name) {
    return Record{3, 259, u32(index) + serverItems(name)};
  };
  group->memberEnq(server("a"));
  mount(group);
  fill();
  group->memberEnq(server("b"));
  written();
  EXPECT_RECORDS(twoRecords(), beginMarker(3, 259), member(0, "a"));
  group->memberIs(0, server("c"));
  EXPECT_RECORDS(drained(), member(1, "b"), commitMarker(3, 259), beginMarker(3, 259),
                 member(0, "c"), member(1, "b"), commitMarker(3, 259));
}

TEST_F(FlowOutStep, MarksThatOutnumberTheMembersByMoreThan64GiveWayToAResend) {
  property->attrIs("stays", "v");
  mount(property);
  // `pairs` is part of each key, so the second run uses new names. Every key is deleted again,
  // which leaves "stays" as the only member and one mark for each pair.
  auto const comeAndGo = [&](int pairs) {
    fill();
    for (int pair = 0; pair < pairs; ++pair) {
      std::string const key = std::to_string(pairs) + "/" + std::to_string(pair);
      property->attrIs(key, "x");
      property->attrDel(key);
    }
    return drained();
  };
  // The first value was put off before any of it left, and its deletion aborts it all the same.
  List const marked = comeAndGo(65);
  // With one member the limit is 1 + 64 = 65 marks. 65 pairs just stay within it and give the
  // abort marker and 65 deletions, 66 records; 66 pairs exceed it and bring the resend.
  ASSERT_EQ(marked.size(), 66U);
  EXPECT_EQ(marked.front(), abortMarker(3, 258));
  EXPECT_EQ(std::count_if(marked.begin(), marked.end(),
                          [](Record const& each) { return each.attribute == -258; }),
            65);
  EXPECT_RECORDS(comeAndGo(66), abortMarker(3, 258), beginMarker(3, 258),
                 {3, 258, text("stays") + chunk("v")}, commitMarker(3, 258));
}

TEST_F(FlowOutStep, AResendPausedInAStepKeepsTheMarksBehindIt) {
  // The walk goes "a", "e", "g", "c".
  for (char const* const key : {"a", "g", "c"})
    property->attrIs(key, "v");
  property->attrIs("e", std::string(chunkBytes, 'e') + "e");
  mount(property)->resend(258);
  leaveRoom(recordRoom + 45);
  EXPECT_RECORDS(stepped(), beginMarker(3, 258), {3, 258, text("a") + chunk("v")});
  fill();
  property->attrIs("a", "behind");
  for (int pair = 0; pair < 67; ++pair) { // the marks come to the four members and 64
    property->attrIs(std::to_string(pair), "x");
    property->attrDel(std::to_string(pair));
  }
  written();
  leaveRoom(recordRoom);
  // The value is `chunkBytes` + 1 long and `chunkBytes` - 1 of it leaves here, so 2 bytes remain.
  // Only the survival of the mark on "a" is checked afterwards, not its place among the rest.
  EXPECT_RECORDS(stepped(), {3, 258, text("e") + chunk(std::string(chunkBytes - 1, 'e'), 2)});
  List const rest = drained();
  EXPECT_NE(std::find(rest.begin(), rest.end(), Record{3, 258, text("a") + chunk("behind")}),
            rest.end());
}

// 258 is paused behind its begin marker when 259 is asked for directly. That call must neither use
// nor drop the saved position: 258 goes on with its child, without a second begin marker, and 259
// then gets markers of its own.
TEST_F(FlowOutStep, ABookmarkServesOnlyTheCollectionThatSavedIt) {
  auto const account = status->accountIs("ops", UserId(1));
  status->useridIs(account);
  auto const adapter = mount(status);
  adapter->resend(258), adapter->resend(259);
  leaveRoom(recordRoom);
  EXPECT_RECORDS(stepped(), beginMarker(3, 258));
  adapter->handleAttrFlowOut(259);
  EXPECT_RECORDS(drained(), child(3, 258, text("ops") + u32(1), 5), commitMarker(3, 258),
                 beginMarker(3, 259), {3, 259, u64(5)}, commitMarker(3, 259), {5, 260});
}

// Once the saved state is freed, the position is lost, so the begin marker and key 0 are sent a
// second time.
TEST_F(FlowOutStep, FreeingTheSavedStateStartsTheResendAgain) {
  methodIs(0), methodIs(1);
  auto const adapter = mount(methods);
  adapter->doThis();
  EXPECT_RECORDS(twoRecords(), beginMarker(3, 259), method(0));
  adapter->freeResyncState(adapter->flowOut());
  EXPECT_RECORDS(drained(), beginMarker(3, 259), method(0), method(1), commitMarker(3, 259));
}

// The session refers to the account by number, which the receiver learns only from the child
// record of the held parent. Until then 259 stays owed and also keeps back 267, which could be
// sent by itself. Once the hold is cleared, the child record with number 7 precedes the reference
// to 7.
TEST_F(FlowOutStep, AReferenceStallsWhileItsTargetCannotBeAnnounced) {
  auto const account = status->accountIs("ops", UserId(1));
  auto const parent = mount(status, Vyx::Flag::outputHold);
  auto const referrer = mount(session);
  session->accountIs(account);
  session->sessionPidIs(1);
  EXPECT_RECORDS(stepped());
  EXPECT_TRUE(referrer->flowOut()->has(Vyx::NboAttrLog::FlowOut::stall));
  EXPECT_EQ(referrer->handleAttrFlowOut(0), 259);
  parent->vyx_bitSet().clear(Vyx::Flag::outputHold);
  EXPECT_RECORDS(drained(), child(3, 258, text("ops") + u32(1), 7), {5, 259, u64(7)},
                 fixed(5, 267, u32(1)), {7, 260});
}

TEST_F(FlowOutStep, ARecordThatIsTooLongRaisesOnceAndIsSkipped) {
  std::string const huge(131072, 'h');
  auto const adapter = mount(config);
  EXPECT_RAISES(config->hostgroupIs(huge), Vyx::AttrLogRecordException,
                "record is longer than 131072 bytes");
  // The setter raised, but it leaves no additional reactor and, as the next line checks, nothing
  // owed.
  EXPECT_EQ(demuxer->reactorCount(), 1U);
  EXPECT_RECORDS(drained());

  adapter->resend(276);
  config->dscpValueIs(1);
  // The resend meets the same long name again and raises out of the step. The step must still be
  // marked as ended, and the next run passes over the child: the markers of 276 enclose nothing,
  // and 280 follows.
  EXPECT_THROW(demuxer->runFlowOuts(), Vyx::AttrLogRecordException);
  EXPECT_FALSE(adapter->inFlowOutStep());
  EXPECT_RECORDS(drained(), beginMarker(3, 276), commitMarker(3, 276), fixed(3, 280, u32(1)));
}

TEST_F(FlowOutStep, AResendThatRaisedAtItsLastMemberCommitsBeforeALowerTextPauses) {
  std::string const full(chunkBytes, 'a');
  auto const adapter = mount(config);
  EXPECT_THROW(config->hostgroupIs(std::string(131072, 'h')), Vyx::AttrLogRecordException);
  EXPECT_RECORDS(drained());

  adapter->resend(276);
  EXPECT_THROW(demuxer->runFlowOuts(), Vyx::AttrLogRecordException);
  EXPECT_RECORDS(written(), beginMarker(3, 276));
  // 274 lies below the interrupted 276, whose begin marker has already left. The commit marker
  // must come before the text, because the text is one byte longer than a chunk and pauses in its
  // turn, with "z" still to come.
  config->shellIs(full + "z");
  EXPECT_RECORDS(twoRecords(), commitMarker(3, 276), {3, 274, chunk(full, 1)});
  Records::List rest;
  EXPECT_NO_THROW(rest = drained());
  EXPECT_RECORDS(rest, {3, 274, laterChunk("z")});
}

TEST_F(FlowOutStep, AFirstTransferIsTheSameHoweverSmallTheBuffer) {
  status->accountIs("ops", UserId(1));
  status->sessionIs(SessionId(1))->propertyIs("p")->attrIs("k", "v");
  status->countersIs();
  // Each transfer has its own sender, so numbering starts afresh and both runs can give the
  // children the same numbers.
  auto const transfer = [&](std::size_t bufferBytes) {
    Sender sender(bufferBytes);
    sender.mount(status)->vyxInstantiateSerialize();
    return sender.drained();
  };
  List const roomy = transfer(0x40000);
  ASSERT_EQ(roomy.size(), 42U);
  EXPECT_RECORDS(List(roomy.begin(), roomy.begin() + 14), syncMode(3, 2), beginMarker(3, 258),
                 child(3, 258, text("ops") + u32(1), 5), commitMarker(3, 258), beginMarker(3, 259),
                 commitMarker(3, 259), {3, 260, u32(1)}, beginMarker(3, 261),
                 child(3, 261, u32(1), 7), commitMarker(3, 261), beginMarker(3, 262),
                 commitMarker(3, 262), child(3, 263, "", 9), fixed(3, 264, u8(0)));
  List const cramped = transfer(1);
  // The cramped run pauses again and again and may interleave entities differently, so the order
  // is left open, but the records and their count must agree.
  EXPECT_TRUE(std::is_permutation(roomy.begin(), roomy.end(), cramped.begin(), cramped.end()));
}

TEST_F(FlowOutStep, WithoutAFlowOutAFlushWritesEveryChildAndNoMarker) {
  config->hostgroupIs("g");
  config->authzMethodIs("z");
  config->defaultEnableMethodListIs("e");
  auto const bare = Vyx::makePtr<Vyx::NboAttrLog::Out>(); // runs no flow-outs, and assigns no ids
  auto const adapter =
      AnyAdapter::of(config->vyxNboAttrLogSaIs(Vyx::frameworkKey(), 0, 1, bare, nullptr));
  // The children leave by attribute id, 268, 270, 276, and not in the order they were set. All of
  // them carry number 0, as none are assigned.
  adapter->vyxOnInit();
  adapter->vyxInstantiateSerialize();
  EXPECT_RECORDS(decode(bare->pending()), syncMode(0, 2), fixed(0, -266),
                 child(0, 268, text("e"), 0), fixed(0, -269), child(0, 270, text("z"), 0),
                 child(0, 276, text("g"), 0));
  bare->readyIs(false);
  // No flow-out exists to keep a mark for later, so a change while the log is not ready raises
  // instead of waiting.
  EXPECT_THROW(config->dscpValueIs(1), Vyx::InternalException);
}

} // namespace

// Texts and property values that wait, or are half sent, when something else happens.
#include "tests/attrlog/Sender.h"

namespace {

using namespace Aaa;
using namespace Records;

struct PendingText : SenderTest {
  /// Leaves the last byte, a "z", of the value under "k" unsent.
  void halfSendProperty() {
    // The value is chunkBytes long, but the one-byte key takes its share of the first chunk. So
    // chunkBytes - 1 bytes of the value leave, and the 1 in the expected chunk counts the byte
    // still to come.
    leaveRoom(textRoom);
    property->attrIs("k", piece + "z");
    EXPECT_RECORDS(stepped(), {3, 258, text("k") + chunk(piece, 1)});
  }

  std::string const full = std::string(chunkBytes, 'a');
  std::string const piece = std::string(chunkBytes - 1, 'v');
};

TEST_F(PendingText, GoesOnUnderItsOwnAttributeBeforeAnyOther) {
  mount(config);
  fill();
  config->shellIs("x");
  EXPECT_RECORDS(drained(), {3, 274, chunk("x")});

  // The "z" is still unsent when attribute 259 changes. Although 259 is the lower id, the rest of
  // 274 goes first.
  config->shellIs(full + "z");
  config->userPromptConfiguredIs("login");
  EXPECT_RECORDS(drained(), {3, 274, chunk(full, 1)}, {3, 274, laterChunk("z")},
                 {3, 259, chunk("login")});
}

/// Mounts an entity, sets its text with that much room, then changes other attributes.
using Changes = Vyx::Ptr<Vyx::Entity> (*)(Sender&, std::size_t room, std::string const& text);

Vyx::Ptr<Vyx::Entity> changeConfig(Sender& sender, std::size_t room, std::string const& text) {
  auto const config = configFactory("config");
  sender.mount(config);
  sender.leaveRoom(room);
  // The text is set first so that it takes whatever room there is; the changes after it find none
  // and wait. Its id, 262, lies above the 259 of the next one, which makes the two orders differ.
  config->passwordPromptConfiguredIs(text);
  config->userPromptConfiguredIs("login:");
  config->loggingOnSuccessIs(true);
  config->authzMethodIs("z");
  config->shellIs("sh");
  config->hostgroupIs("g");
  config->consoleAuthzIs(true);
  config->dscpValueIs(1);
  return config;
}

Vyx::Ptr<Vyx::Entity> changePlugin(Sender& sender, std::size_t room, std::string const& text) {
  auto const plugin = AaaPlugin::configFactory("radius");
  sender.mount(plugin);
  sender.leaveRoom(room);
  plugin->keyIs(text);
  plugin->timeoutIs(AaaPlugin::Timeout(9.0));
  plugin->srcIntfNameIs(L3::VrfName("mgmt"), "eth0");
  return plugin;
}

Vyx::Ptr<Vyx::Entity> changeHost(Sender& sender, std::size_t room, std::string const& text) {
  auto const host = Vyx::makePtr<AaaPlugin::Host>(SenderTest::server("h").spec());
  sender.mount(host);
  sender.leaveRoom(room);
  host->keyIs(text);
  host->indexIs(7);
  host->useTimeoutIs(true);
  return host;
}

Vyx::Ptr<Vyx::Entity> changeSession(Sender& sender, std::size_t room, std::string const& text) {
  auto const session = Vyx::makePtr<Session>(SessionId(9));
  sender.mount(session);
  sender.leaveRoom(room);
  session->remoteUserIs(text);
  session->serviceIs("login");
  session->stateIs(established);
  session->startTimeIs(1.5);
  return session;
}

// With nothing sent, the waiting attributes leave in ascending id order. With part of the text
// sent, sending goes on from the text's id, runs upwards and then wraps round to the lower ones:
// for the config 262, 262, 264 and so on to 280, then 259. The id appears twice because the text
// takes two records.
TEST_F(PendingText, WaitsItsTurnInIdOrderUntilPartOfItHasLeft) {
  struct Case {
    char const* what;
    Changes changes;
    std::vector<std::int32_t> nothingSent;
    std::vector<std::int32_t> partSent;
  };
  for (Case const& each : {
           Case{"config",
                changeConfig,
                {259, 262, 264, 270, 274, 276, 277, 280},
                {262, 262, 264, 270, 274, 276, 277, 280, 259}},
           Case{"plug-in", changePlugin, {258, 259, 260}, {258, 258, 259, 260}},
           Case{"host", changeHost, {259, 264, 267}, {264, 264, 267, 259}},
           Case{"session", changeSession, {261, 265, 268, 271}, {271, 271, 261, 265, 268}},
       }) {
    for (bool const partSent : {false, true}) {
      SCOPED_TRACE(std::string(each.what) + (partSent ? ", part sent" : ", nothing sent"));
      Sender sender;
      auto const entity =
          each.changes(sender, partSent ? textRoom : 0, partSent ? full + "z" : "t");
      std::vector<std::int32_t> ids;
      // Setting a hostgroup also makes a child entity, whose records carry another id and do not
      // belong to this order.
      for (Record const& record : sender.drained())
        if (record.entity == 3)
          ids.push_back(record.attribute);
      EXPECT_EQ(ids, partSent ? each.partSent : each.nothingSent);
    }
  }
}

TEST_F(PendingText, ThatWaitsGivesWayToOneThatIsSentFirst) {
  mount(config);
  fill();
  config->passwordPromptConfiguredIs("password:");
  // The prompt under 262 has waited longer, but 259 is the lower id and goes first. Once its first
  // chunk has left, its last byte also comes before 262.
  config->userPromptConfiguredIs(full + "z");
  written();
  leaveRoom(recordRoom);
  EXPECT_RECORDS(stepped(), {3, 259, chunk(full, 1)});
  EXPECT_RECORDS(drained(), {3, 259, laterChunk("z")}, {3, 262, chunk("password:")});
}

TEST_F(PendingText, IsFollowedOrReplacedByANewerValue) {
  mount(config);
  fill();
  config->shellIs("old");
  config->shellIs("new");
  EXPECT_RECORDS(drained(), {3, 274, chunk("new")});

  // Unlike "old", this text has begun to leave, so it is completed and not replaced. Of the two
  // values set meanwhile, the newer one is sent, here as a record without payload, which stands
  // for the empty text.
  config->shellIs(full + "z");
  config->shellIs("skipped");
  config->shellIs("");
  EXPECT_RECORDS(drained(), {3, 274, chunk(full, 1)}, {3, 274, laterChunk("z")}, {3, 274});
}

TEST_F(PendingText, IsAbortedAndSentAgainWhenItsSavedStateIsFreed) {
  auto const adapter = mount(config);
  config->shellIs(full + "z");
  written();
  // Without the saved state the rest cannot be continued. The abort marker makes the reader drop
  // its half, and the text is then sent again from its first byte.
  adapter->freeResyncState(adapter->flowOut());
  EXPECT_RECORDS(drained(), abortMarker(3, 274), {3, 274, chunk(full, 1)},
                 {3, 274, laterChunk("z")});
}

TEST_F(PendingText, ArrivesWholeThroughTheSmallestBuffer) {
  Sender sender(1);
  auto const plugin = AaaPlugin::configFactory("radius");
  sender.mount(plugin), sender.mount(property);
  // The text has 2 * 32731 + 1 = 65463 bytes: 32732 remain after the first chunk and 1 after the
  // second.
  plugin->keyIs(full + full + "z");
  EXPECT_RECORDS(sender.drained(), {3, 258, chunk(full, 32732)}, {3, 258, laterChunk(full, 1)},
                 {3, 258, laterChunk("z")});
  property->attrIs("k", piece + "z");
  EXPECT_RECORDS(sender.drained(), {5, 258, text("k") + chunk(piece, 1)},
                 {5, 258, text("k") + laterChunk("z")});
}

TEST_F(PendingText, OfAPropertyGoesOnUnderItsOwnKey) {
  mount(property);
  halfSendProperty();
  property->attrIs("other", "o");
  EXPECT_RECORDS(drained(), {3, 258, text("k") + laterChunk("z")},
                 {3, 258, text("other") + chunk("o")});
}

TEST_F(PendingText, OfAPropertyIsAbortedByAChange) {
  auto const adapter = mount(property);
  halfSendProperty();
  // A half-sent property value is given up, where a half-sent text attribute would be completed
  // first. Two changes in a row cost one abort, and "skipped" is not sent.
  property->attrIs("k", "skipped");
  property->attrIs("k", "new");
  // The abort leaves first, even from a step that is to write nothing.
  EXPECT_EQ(adapter->handleAttrFlowOut(259), 0);
  EXPECT_RECORDS(written(), abortMarker(3, 258));
  EXPECT_RECORDS(drained(), {3, 258, text("k") + chunk("new")});
}

TEST_F(PendingText, OfAPropertyIsAbortedByADeletion) {
  mount(property);
  halfSendProperty();
  property->attrDel("k");
  EXPECT_RECORDS(drained(), abortMarker(3, 258), {3, -258, text("k")});

  // Here no byte of the value has left yet, but the deletion is still preceded by an abort marker.
  fill();
  property->attrIs("k", "waits");
  property->attrDel("k");
  EXPECT_RECORDS(drained(), abortMarker(3, 258), {3, -258, text("k")});
}

TEST_F(PendingText, OfTheLastPropertyHoldsBackTheCommit) {
  property->attrIs("k", piece + "z");
  // The value was set before the mount, so it is the full resend started here that carries it. The
  // commit must come after the last chunk, because an end marker makes the reader drop an
  // unfinished value.
  mount(property)->doThis();
  leaveRoom(textRoom);
  EXPECT_RECORDS(stepped(), beginMarker(3, 258), {3, 258, text("k") + chunk(piece, 1)});
  EXPECT_RECORDS(drained(), {3, 258, text("k") + laterChunk("z")}, commitMarker(3, 258));
}

TEST_F(PendingText, ALongKeyIsCarriedWithShortChunks) {
  mount(property);
  // These keys are longer than the 32731 bytes that a text chunk holds, yet each record still
  // carries 4092 bytes of the value beside the repeated key. The largest, 49118, is the limit that
  // the next test steps over by one byte.
  std::string const shortest(4092, 'v');
  for (std::size_t const size : {32734U, 32735U, 49118U}) {
    std::string const key(size, 'k');
    property->attrIs(key, shortest + "z");
    EXPECT_RECORDS(drained(), {3, 258, text(key) + chunk(shortest, 1)},
                   {3, 258, text(key) + laterChunk("z")});
  }
}

TEST_F(PendingText, AKeyBeyondTheLimitIsRefusedAndTheOthersFlow) {
  auto const adapter = mount(property);
  EXPECT_RAISES(property->attrIs(std::string(49119, 'k'), "v"), Vyx::RangeException,
                "a key of more than 49118 bytes cannot be replicated");
  property->attrIs("k", "v");
  EXPECT_RECORDS(drained(), {3, 258, text("k") + chunk("v")});

  // The refused entry is still stored in the entity, so a full resend meets it again. The
  // exception then comes out of runFlowOuts(), and the next steps go on with "k" and commit
  // without the long key.
  adapter->doThis();
  EXPECT_THROW(demuxer->runFlowOuts(), Vyx::RangeException);
  EXPECT_RECORDS(drained(), beginMarker(3, 258), {3, 258, text("k") + chunk("v")},
                 commitMarker(3, 258));
}

} // namespace

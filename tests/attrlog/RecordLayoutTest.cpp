// The records of changes that are written at once, and of whole entities.
#include "tests/attrlog/Sender.h"

namespace {

using namespace Aaa;
using namespace Records;
using Vyx::makePtr;

using RecordLayout = SenderTest;

// The config gets id 3, the first that a stream assigns. Attribute 280 appears as 0x118 and the
// value 17 as 0x11, both with the high byte first.
TEST_F(RecordLayout, IsTheDocumentedBytes) {
  mount(config);
  config->dscpValueIs(17);
  EXPECT_BYTES(out->pending(),
               "00000004 0000000000000003 00000118 00 00000004 00000000 00  01 00000011 03");
}

// Ids follow the order of mounting: session 3, status 5, group 7, host 9. A time travels as the
// bits of a double, so 1.5 becomes 0x3ff8000000000000, and a pid above INT32_MAX keeps its bits.
TEST_F(RecordLayout, OfScalars) {
  auto const host = makePtr<AaaPlugin::Host>(HostSpec());
  mount(session), mount(status), mount(group), mount(host);
  session->startTimeIs(1.5);
  session->stateIs(established);
  session->sessionPidIs(0xfffffffe);
  status->nextSessionIdIs(SessionId(12));
  status->reloadStatusAcctGeneratedIs(true);
  group->memberMetadataIs({2, 5});
  host->timeoutIs(AaaPlugin::Timeout(30));
  EXPECT_RECORDS(written(), {3, 261, u64(0x3ff8000000000000)}, {3, 265, u32(1)},
                 fixed(3, 267, u32(0xfffffffe)), {5, 260, u32(12)}, fixed(5, 264, u8(1)),
                 {7, 258, u32(2) + u32(5)}, {9, 266, real(30)});
}

// A zero byte does not end a text, and an empty text is a record without a chunk. A text of
// exactly `chunkBytes` still fits one record, so no flow-out is left over.
TEST_F(RecordLayout, OfTexts) {
  mount(config);
  std::string const full(chunkBytes, 'a');
  config->shellIs(std::string("a\0b", 3));
  config->shellIs("");
  config->shellIs(full);
  EXPECT_RECORDS(written(), {3, 274, chunk({"a\0b", 3})}, {3, 274}, {3, 274, chunk(full)});
  EXPECT_EQ(demuxer->flowOuts(Vyx::frameworkKey()).size(), 0U);

  // The text has 2 * 32731 + 1 = 65463 bytes. The first chunk goes out at once and states the
  // 32732 bytes still to come. The flow-out then sends the second chunk, with 1 byte to come, and
  // the final "z".
  config->shellIs(full + full + "z");
  EXPECT_RECORDS(written(), {3, 274, chunk(full, 32732)});
  EXPECT_RECORDS(drained(), {3, 274, laterChunk(full, 1)}, {3, 274, laterChunk("z")});
}

// A removal is written under the negated attribute id and carries the key alone. The map value ""
// is still written as an empty text after its key.
TEST_F(RecordLayout, OfMapsAndTheQueue) {
  auto const plugin = AaaPlugin::configFactory("radius");
  mount(methods), mount(group), mount(plugin);
  methods->methodIs(MethodIndex(3), AuthenMethod("local"));
  methods->methodDel(MethodIndex(3));
  group->memberIs(4, server("a"));
  group->memberDel(4);
  plugin->srcIntfNameIs(L3::VrfName("red"), "");
  plugin->srcIntfNameDel(L3::VrfName("red"));
  EXPECT_RECORDS(written(), {3, 259, u32(3) + text("local")}, {3, -259, u32(3)},
                 {5, 259, u32(4) + serverItems("a")}, {5, -259, u32(4)},
                 {7, 259, text("red") + text("")}, {7, -259, text("red")});
}

// The key's 3 bytes come off the room of each chunk, which leaves 32728 for the value. The value
// of 32729 bytes therefore needs two records, and both are written before the removal that
// follows.
TEST_F(RecordLayout, OfPropertiesRepeatsTheKeyInEachChunk) {
  mount(property);
  std::string const piece(chunkBytes - 3, 'v');
  property->attrIs("key", "");
  property->attrIs("key", piece + "z");
  property->attrDel("key");
  EXPECT_RECORDS(written(), {3, 258, text("key")}, {3, 258, text("key") + chunk(piece, 1)},
                 {3, 258, text("key") + laterChunk("z")}, {3, -258, text("key")});
}

// Ids go to children as they are announced: account 5, session 7, its property 9, counters 11. A
// child's record names its parent, so the property comes under 7 and not under the status.
TEST_F(RecordLayout, OfChildren) {
  mount(status);
  auto const account = status->accountIs("ops", UserId(1000));
  auto const login = status->sessionIs(SessionId(4));
  login->propertyIs("tacacs")->attrIs("k", "v");
  status->countersIs()->authnFailIs(2);
  // Notifying a child that is already known repeats its announcement with the same id, 5.
  status->accountNotify("ops");
  EXPECT_RECORDS(drained(), child(3, 258, text("ops") + u32(1000), 5), child(3, 261, u32(4), 7),
                 child(7, 272, text("tacacs"), 9), {9, 258, text("k") + chunk("v")},
                 child(3, 263, "", 11), fixed(11, 259, u32(2)),
                 child(3, 258, text("ops") + u32(1000), 5));

  // Only the counters end with their removal: the test holds the other two.
  status->accountDel("ops");
  status->sessionDel(SessionId(4));
  status->countersDel();
  EXPECT_RECORDS(drained(), {3, -258, text("ops")}, {3, -261, u32(4)}, fixed(3, -263), ended(11));
}

TEST_F(RecordLayout, OfReferences) {
  mount(status);
  auto const account = status->accountIs("ops", UserId(1000));
  auto const login = status->sessionIs(SessionId(4));
  // Discards the two announcements, which gave the account id 5 and the session id 7, so that only
  // the references are compared below.
  written();
  // A reference is the target's entity id in 64 bits, and null is 0. Removing one from a
  // collection sends only its key.
  login->accountIs(account);
  login->accountIs(nullptr);
  status->useridIs(account);
  status->useridDel(UserId(1000));
  status->pidToSessionIs(77, login);
  status->pidToSessionDel(77);
  EXPECT_RECORDS(written(), {7, 259, u64(5)}, {7, 259, u64(0)}, {3, 259, u64(5)},
                 {3, -259, u32(1000)}, {3, 262, u32(77) + u64(7)}, {3, -262, u32(77)});
}

// The account exists before its status is mounted, and mounting announces no existing children, so
// it has no id when the session first refers to it. It is then announced under the status, and its
// own attribute 260 follows the reference.
TEST_F(RecordLayout, ATargetWithoutAnIdIsAnnouncedBeforeItIsNamed) {
  auto const member = status->accountIs("ops", UserId(1));
  mount(status), mount(session);
  session->accountIs(member);
  EXPECT_RECORDS(drained(), child(3, 258, text("ops") + u32(1), 7), {5, 259, u64(7)}, {7, 260});

  // No mounted entity contains this account, so it is announced as an orphan, with its type name
  // in place of a parent.
  session->accountIs(makePtr<Account>("guest", UserId(2)));
  EXPECT_RECORDS(drained(), orphan("Aaa::Account", text("guest") + u32(2), 9), {5, 259, u64(9)},
                 {9, 260});
  // The session held the last reference to the guest. The guest therefore ends before the record
  // that clears the reference is written.
  session->accountIs(nullptr);
  EXPECT_RECORDS(drained(), ended(9), {5, 259, u64(0)});
}

// A collection is written as a begin and a commit marker even when it is empty, and the status's
// absent counters as -263, the same record as their removal.
TEST_F(RecordLayout, AnOrphanOfAnyTypeIsFollowedByAllItsAttributes) {
  auto const number = [](int id) { return fixed(3, id, u32(0)); };
  auto const flag = [](int id) { return fixed(3, id, u8(0)); };
  auto const begin = [](std::uint32_t id) { return beginMarker(3, id); };
  auto const commit = [](std::uint32_t id) { return commitMarker(3, id); };
  // `arguments` are the encoded values that the orphan record itself carries, and `attributes` are
  // the records that must follow, in ascending order of attribute id.
  struct Case {
    Vyx::Ptr<Vyx::Entity> entity;
    char const* type;
    Items arguments;
    List attributes;
  };
  // clang-format off
  Case const cases[] = {
    {makePtr<Account>("a", UserId(7)), "Aaa::Account", text("a") + u32(7), {{3, 260}}},
    {property, "Aaa::SessionProperty", text("property"), {begin(258), commit(258)}},
    {session, "Aaa::Session", u32(9),
     {{3, 259, u64(0)}, {3, 260, real(0)}, {3, 261, real(0)}, {3, 265, u32(0)}, {3, 266},
      number(267), {3, 268}, {3, 269}, {3, 270}, {3, 271}, begin(272), commit(272), number(273)}},
    {methods, "Aaa::AuthenMethodList", text("methods"), {begin(259), commit(259)}},
    {authzMethodListFactory("z"), "Aaa::AuthzMethodList", text("z"), {begin(258), commit(258)}},
    {acctMethodListFactory("c"), "Aaa::AcctMethodList", text("c"),
     {{3, 259, u32(0)}, begin(260), commit(260), flag(261), {3, 262, u32(0)}, begin(263),
      commit(263)}},
    {group, "Aaa::HostGroup", text("group"),
     {{3, 258, u32(0) + u32(0)}, begin(259), commit(259), {3, 260, u32(0)}}},
    {counterConfigFactory("n"), "Aaa::CounterConfig", text("n"), {{3, 258, real(0)}}},
    {config, "Aaa::Config", text("config"),
     {{3, 259}, {3, 262}, flag(264), flag(265), fixed(3, -266), begin(267), commit(267),
      fixed(3, -268), fixed(3, -269), begin(270), commit(270), flag(271), begin(273), commit(273),
      {3, 274, chunk("/usr/bin/Moxtel")}, begin(276), commit(276), flag(277), number(280)}},
    {countersFactory(), "Aaa::Counters", "",
     {number(258), number(259), number(260), number(261), number(262), number(263), number(264),
      number(265), number(266), {3, 267, real(0)}}},
    {status, "Aaa::Status", text("status"),
     {begin(258), commit(258), begin(259), commit(259), {3, 260, u32(1)}, begin(261), commit(261),
      begin(262), commit(262), fixed(3, -263), flag(264)}},
    {AaaPlugin::counterConfigFactory("p"), "AaaPlugin::CounterConfig", text("p"),
     {{3, 258, real(0)}}},
    {AaaPlugin::configFactory("q"), "AaaPlugin::Config", text("q"),
     {{3, 258}, begin(259), commit(259), {3, 260, real(5)}}},
    {makePtr<AaaPlugin::Host>(server("h").spec()), "AaaPlugin::Host", serverItems("h"),
     {number(259), {3, 264}, flag(265), {3, 266, real(5)}, flag(267)}},
  };
  // clang-format on
  for (Case const& each : cases) {
    SCOPED_TRACE(each.type);
    // A new sender for each case makes the entity's id 3, which the helpers above rely on.
    Sender sender;
    // The call writes just the orphan record at once. The attributes come from the flow-out, so
    // they appear only in `drained()`.
    sender.mount(each.entity)->doSerializeOrphan();
    EXPECT_RECORDS(sender.written(), orphan(each.type, each.arguments, 3));
    EXPECT_EQ(sender.drained(), each.attributes);
  }
}

TEST_F(RecordLayout, ValuesAreReadWhenTheyAreWrittenAndOnlyThen) {
  mount(config);
  // Counts how many reads of the config's attributes an action costs.
  auto const readsOf = [&](auto const& action) {
    auto const before = config->readCount();
    action();
    return config->readCount() - before;
  };
  EXPECT_EQ(readsOf([&] { config->dscpValueIs(1), config->shellIs("a"); }), 2U);
  EXPECT_EQ(readsOf([&] { config->hostgroupIs("a"), config->defaultLoginMethodListIs("b"); }), 2U);
  written();
  // With no room left, the two scalar changes are only noted as owed and read nothing. The keyed
  // removal costs one read even now.
  fill();
  EXPECT_EQ(readsOf([&] { config->dscpValueIs(2), config->shellIs("b"); }), 0U);
  EXPECT_EQ(readsOf([&] { config->hostgroupDel("a"); }), 1U);
  auto const version = config->version();
  // Three changes are owed by this point, and sending them costs three reads. Sending must not
  // count as a change of the entity, so its version stays the same.
  EXPECT_EQ(readsOf([&] { drained(); }), 3U);
  EXPECT_EQ(config->version(), version);

  mount(methods);
  methods->methodIs(MethodIndex(0), AuthenMethod("local"));
  EXPECT_EQ(methods->readCount(), 0U);
}

} // namespace

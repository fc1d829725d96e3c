// Whether a change is written at all, and whether at once.
#include "tests/attrlog/Sender.h"
#include "tests/support/Recorder.h"

#include <Vyx/core/Notification.h>

namespace {

using namespace Aaa;
using namespace Records;

/// Runs each case for one attribute of every kind.
struct Gate : SenderTest {
  // Calling make() again on the same entity still notifies: dscpValue counts up, shell toggles
  // between "a" and "b", and the others notify directly. A record's attribute is positive when it
  // carries a value and negative when it tells that something is gone, as with hostgroup "a",
  // which config does not have. Cases therefore take std::abs() of it to get the attribute id.
  struct Change {
    Vyx::Ptr<Vyx::Entity> entity;
    char const* attribute;
    std::function<void()> make;
    /// Its first record.
    Record record;
  };

  void forEachKind(auto const& check) {
    Change const changes[] = {
        {config, "dscpValue", [&] { config->dscpValueIs(config->dscpValue() + 1); },
         fixed(3, 280, u32(1))},
        {config,
         "shell",
         [&] { config->shellIs(config->shell() == "a" ? "b" : "a"); },
         {3, 274, chunk("a")}},
        {session,
         "account",
         [&] { Vyx::notify(*session, 259, &Session::NotifieeConst::onAccount); },
         {3, 259, u64(0)}},
        {status, "counters", [&] { Vyx::notify(*status, 263, &Status::NotifieeConst::onCounters); },
         fixed(3, -263)},
        {config, "hostgroup", [&] { config->hostgroupNotify("a"); }, {3, -276, text("a")}},
        {methods, "method", [&] { methods->methodNotify(MethodIndex(1)); }, {3, -259, u32(1)}},
        {property, "attr", [&] { property->attrNotify("k"); }, {3, -258, text("k")}},
        {status, "userid", [&] { status->useridNotify(UserId(1)); }, {3, -259, u32(1)}},
        {status, "pidToSession", [&] { status->pidToSessionNotify(1); }, {3, -262, u32(1)}},
        {group, "member", [&] { group->memberNotify(1); }, {3, -259, u32(1)}},
    };
    // Each change gets a Sender of its own, so its entity is the first one mounted there, which
    // gives it id 3 in the expected records, and no flag or open flow carries over from the kind
    // before. The entities belong to the fixture and keep their values.
    for (Change const& change : changes) {
      SCOPED_TRACE(change.attribute);
      Sender sender;
      check(sender, *sender.mount(change.entity), change);
    }
  }
};

TEST_F(Gate, MutingFlagsDropTheChange) {
  forEachKind([](Sender& sender, Adapter& adapter, Change const& change) {
    struct Case {
      std::uint32_t before, after;
    };
    // The input mark 0x10 is used up, except under 0x2000. A muted read-only mount does not raise.
    for (Case const flags :
         {Case{0x4100050, 0x4100040}, Case{0x4100060, 0x4100060}, Case{0x4100150, 0x4100140},
          Case{0x0100040, 0x0100040}, Case{0x4102050, 0x4102050}, Case{0x4100054, 0x4100044}}) {
      // The whole word is replaced, so each row starts from a known state whatever the row before
      // left. Bit 0x100000 must still be set afterwards:
      // AFullStreamOpensAFlowOutThatWritesTheChangeAndEnds shows it cleared while a change waits,
      // so keeping it means that the muted change was not queued either.
      adapter.vyx_bitSetIs(flags.before);
      change.make();
      EXPECT_EQ(adapter.vyx_bitSet().value(), flags.after);
    }
    // Draining after all six rows also catches a change that was put off instead of dropped.
    EXPECT_RECORDS(sender.drained());
  });
}

TEST_F(Gate, OnlyTheAttributeThatIsArrivingIsHeldBack) {
  forEachKind([](Sender& sender, Adapter& adapter, Change const& change) {
    int const id = std::abs(change.record.attribute);
    // First a neighbour of the attribute is marked as arriving, for example 281 for dscpValue's
    // 280, and the change still goes out at once. Then the attribute itself is marked, and the
    // change must not appear even after draining.
    adapter.flowIn().beginTransaction(id + 1);
    change.make();
    EXPECT_RECORDS(sender.written(), change.record);
    adapter.flowIn().endTransaction(id + 1);
    adapter.flowIn().beginTransaction(id);
    change.make();
    EXPECT_RECORDS(sender.drained());
  });
}

TEST_F(Gate, AReadOnlyMountRaisesToTheCaller) {
  forEachKind([](Sender& sender, Adapter& adapter, Change const& change) {
    adapter.vyx_bitSet().set(Vyx::Flag::readOnlyMount);
    EXPECT_RAISES(change.make(), Vyx::ReadOnlyException,
                  "write to a read-only mount: " + std::string(change.entity->fullName().view()) +
                      " attribute: " + change.attribute);
    // The refused change must not stay queued and turn up in a later step.
    EXPECT_RECORDS(sender.drained());
  });
}

// The refusal names the attribute from the library's cache of each type's own descriptions, which
// a test cannot read: the cache is hidden inside the library.
TEST_F(Gate, ARefusalNamesTheAttributeFromEachTypesOwnDescription) {
  auto const host = Vyx::makePtr<AaaPlugin::Host>(Aaa::HostSpec("h", 1, 2, L3::VrfName("v")));
  // Two types from different namespaces share the attribute name clearCounterRequestTime, so each
  // has to find it through its own description.
  auto const counters = Aaa::counterConfigFactory("counters");
  auto const pluginCounters = AaaPlugin::counterConfigFactory("pluginCounters");
  struct Case {
    Vyx::Ptr<Vyx::Entity> entity;
    char const* attribute;
    std::function<void()> make;
  };
  for (Case const& each : {
           Case{config, "dscpValue", [&] { config->dscpValueIs(46); }},
           Case{session, "execAcctTaskId", [&] { session->execAcctTaskIdIs(7); }},
           Case{host, "useTimeout", [&] { host->useTimeoutIs(!host->useTimeout()); }},
           Case{counters, "clearCounterRequestTime",
                [&] { counters->clearCounterRequestTimeIs(1.5); }},
           Case{pluginCounters, "clearCounterRequestTime",
                [&] { pluginCounters->clearCounterRequestTimeIs(2.5); }},
           Case{group, "groupType", [&] { group->groupTypeIs(radius); }},
       }) {
    SCOPED_TRACE(each.attribute);
    auto const adapter = mount(each.entity, Vyx::Flag::readOnlyMount);
    EXPECT_RAISES(each.make(), Vyx::ReadOnlyException,
                  "write to a read-only mount: " + std::string(each.entity->fullName().view()) +
                      " attribute: " + each.attribute);
  }
  // The dictionary does not hear of the member queue's numbering.
  auto const adapter = mount(group, Vyx::Flag::readOnlyMount);
  EXPECT_RAISES(group->memberMetadataIs({1, 2}), Vyx::ReadOnlyException,
                "write to a read-only mount: group");
}

TEST_F(Gate, ARefusedValueStaysAndLaterNotifieesAreNotCalled) {
  auto const recorder = record(group);
  mount(group, Vyx::Flag::readOnlyMount);
  EXPECT_THROW(group->groupTypeIs(radius), Vyx::ReadOnlyException);
  // The value is stored before the notifiees are told, so the exception comes too late to undo it.
  // The recorder was set up before the mount, yet it hears nothing, because the adapter is reached
  // first and its exception ends the round.
  EXPECT_EQ(group->groupType(), radius);
  EXPECT_EQ(recorder->take(), "");
  EXPECT_RAISES(group->memberMetadataIs({1, 2}), Vyx::ReadOnlyException,
                "write to a read-only mount: group");
}

TEST_F(Gate, AFullStreamOpensAFlowOutThatWritesTheChangeAndEnds) {
  forEachKind([](Sender& sender, Adapter& adapter, Change const& change) {
    // One byte less than a record needs, so the change cannot be written at once and has to wait
    // in a flow out.
    sender.leaveRoom(recordRoom - 1);
    change.make();
    EXPECT_RECORDS(sender.stepped());
    ASSERT_NE(adapter.flowOut(), nullptr);
    EXPECT_EQ(adapter.flowOut()->attrId(), std::abs(change.record.attribute));
    // Compared with the 0x4100040 expected after draining, bit 0x100000 is missing for as long as
    // the change waits.
    EXPECT_EQ(adapter.vyx_bitSet().value(), 0x4000040U);
    if (change.attribute == std::string_view("member"))
      EXPECT_RECORDS(sender.drained(), beginMarker(3, 259), commitMarker(3, 259));
    else
      EXPECT_RECORDS(sender.drained(), change.record);
    EXPECT_EQ(adapter.vyx_bitSet().value(), 0x4100040U);
  });
}

TEST_F(Gate, NoChangeIsLostWhenTheSelfPacedFlagIsWrong) {
  // What the first and the second change write. The queue is resent whole, and it is empty.
  auto const records = [](Change const& change, bool second) -> List {
    std::string_view const attribute = change.attribute;
    if (attribute == "member")
      return {beginMarker(3, 259), commitMarker(3, 259)};
    // The value kinds write what the second make() stored, 2 after 1 and "b" after "a". The other
    // kinds repeat their first record.
    if (second && attribute == "dscpValue")
      return {fixed(3, 280, u32(2))};
    if (second && attribute == "shell")
      return {{3, 274, chunk("b")}};
    return {change.record};
  };
  forEachKind([&](Sender& sender, Adapter& adapter, Change const& change) {
    // The flag is wrong in both directions: first it is cleared while the stream has room, then it
    // is set while the stream is full and a change is already waiting.
    adapter.vyx_bitSet().clear(Vyx::Flag::selfPaced);
    change.make();
    EXPECT_EQ(sender.drained(), records(change, false));

    sender.fill();
    change.make();
    adapter.vyx_bitSet().set(Vyx::Flag::selfPaced);
    EXPECT_EQ(sender.drained(), records(change, true));
  });
}

TEST_F(Gate, EachKindNeedsItsOwnRoomToBeWrittenAtOnce) {
  mount(config), mount(property);
  // Tries the exact room and then one byte less. With 32768 bytes left the record is written at
  // once and nothing remains to drain; with 32767 nothing is written and one record drains later.
  // The argument changes from "a" to "b" because setting an equal value would not count as a
  // change.
  auto const needs = [&](std::size_t room, auto const& change) {
    for (std::size_t const lacking : {0U, 1U}) {
      leaveRoom(room - lacking);
      change(lacking ? "b" : "a");
      EXPECT_EQ(written().size(), 1 - lacking) << room;
      EXPECT_EQ(drained().size(), lacking) << room;
    }
  };
  needs(32768, [&](char const* name) { config->hostgroupNotify(name); });
  needs(49152, [&](char const* value) { config->shellIs(value); });
  // The room grows with the data: 3 is the length of "key" and 1 that of the value. In the next
  // call 1 is the length of the key alone.
  needs(49152 + 3 + 1 + 37, [&](char const* value) { property->attrIs("key", value); });
  needs(49152 + 1 + 33, [&](char const* key) { property->attrNotify(key); });
}

TEST_F(Gate, TheDeferFlagHoldsBackAllButTexts) {
  mount(config, Vyx::Flag::defer);
  config->shellIs("a");
  config->dscpValueIs(1);
  // Both changes had room, so the flag alone makes the difference: the text is out already, while
  // the number waits for a flow out.
  EXPECT_RECORDS(written(), {3, 274, chunk("a")});
  EXPECT_RECORDS(drained(), fixed(3, 280, u32(1)));
}

TEST_F(Gate, AStreamThatIsNotReadyHasNoRoom) {
  mount(config);
  out->readyIs(false);
  config->shellIs("a");
  // The change is kept while the stream is not ready, and goes out unchanged once it is.
  EXPECT_RECORDS(stepped());
  out->readyIs(true);
  EXPECT_RECORDS(drained(), {3, 274, chunk("a")});
}

} // namespace

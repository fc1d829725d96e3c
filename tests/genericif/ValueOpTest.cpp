/*
 * Sends the same attribute requests to plain values: reading and setting fields, comparing, and
 * building a value or an entity from a list of arguments. Values have no version or read count, so
 * the tests compare answer texts directly through ask(), get() and outcome(). Setting works on the
 * value inside the wrapper, so later lines of a test see what earlier ones left.
 */
#include "tests/genericif/Client.h"

#include <cmath>

namespace {

using namespace Aaa;

constexpr char const* indexOutOfRange =
    "range: MethodIndex::value < MethodIndex::min or > MethodIndex::max not allowed";

/// Every field, in id order.
std::string fieldsOf(auto const& value) {
  // Fields are listed from the type but read back by name, so the lookup from name to id is
  // exercised along with the value.
  Wrapper const wrapper = wrap(value);
  Log fields;
  for (auto const& field : wrapper->type()->attributeQ())
    fields.add(field->name(), '=', get(wrapper, field->name().c_str()), ';');
  return fields.take();
}

TEST(ValueOp, ReadsTheFields) {
  EXPECT_EQ(fieldsOf(UserId(7)), "value=U32 7; hash=U32 7;");
  EXPECT_EQ(fieldsOf(SessionId(9)), "value=U32 9; hash=U32 9;");
  EXPECT_EQ(fieldsOf(MethodIndex(3)), "value=U32 3; min=U32 0; max=U32 8; hash=U32 3;");
  EXPECT_EQ(fieldsOf(AuthenMethod("m")), "value=String 'm';");
  EXPECT_EQ(fieldsOf(AaaPlugin::Timeout(2.5)), "value=Seconds 2.5;");
  std::string const address = "hostname=String 'h'; port=U16 49; acctPort=U16 50; vrf=VrfName 'v';";
  EXPECT_EQ(fieldsOf(server("h")), address + " hash=U32 241777027;");
  // The hash is the same with acctPort 51 as with 50, so that port takes no part in it, although
  // comparison does tell the two apart.
  EXPECT_EQ(get(wrap(server("h", 51)), "hash"), "U32 241777027");
  // A group member offers its spec as a whole and then the spec's own fields again, without the
  // hash.
  EXPECT_EQ(fieldsOf(HostGroupMember(server("h"))),
            "spec=" + show(wrap(server("h"))) + "; " + address);
}

TEST(ValueOp, SetsOnlyTheSettableFields) {
  Wrapper const index = wrap(MethodIndex(1));
  // 8 is the highest index allowed. The 9 that follows is refused and leaves the value at 8.
  EXPECT_EQ(ask(index, 2, opSet, {}, wrap(8U)), "empty");
  EXPECT_EQ(ask(index, 2, opSet, {}, wrap(9U)), indexOutOfRange);
  EXPECT_EQ(show(index), "MethodIndex 8");
  // Setting the hash sets the index itself, since the two are the same number here.
  EXPECT_EQ(ask(index, 5, opSet, {}, wrap(3U)), "empty");
  EXPECT_EQ(show(index), "MethodIndex 3");
  EXPECT_EQ(ask(index, 5, opSet), "type: hash");
  EXPECT_EQ(ask(index, 2, opSet, {}, index), "type: MethodIndex");
  EXPECT_EQ(ask(index, 3, opSet, {}, wrap(1U)), "no op 128: min");
  // The key is refused before the operation is, and the line below shows that constness comes
  // before both.
  EXPECT_EQ(ask(index, 3, opSet, index), "bad index: min");
  EXPECT_EQ(ask(wrap(MethodIndex(), true), 3, opSet),
            "const: attempting to modify a const instance");
  EXPECT_EQ(ask(wrap(UserId()), 2, opSet, {}, wrap(1U)), "no op 128: value");

  Wrapper const member = wrap(HostGroupMember());
  // The spec can only be replaced whole. Its parts are readable through the member but cannot be
  // set one by one.
  EXPECT_EQ(ask(member, 2, opSet, {}, wrap(server("h"))), "empty");
  EXPECT_EQ(ask(member, 3, opSet, {}, text("x")), "no op 128: hostname");
  EXPECT_EQ(get(member, "hostname"), "String 'h'");
}

TEST(ValueOp, ComparesAllButSessionIds) {
  // Comparing changes nothing, so it is allowed on a const wrapper.
  Wrapper const spec = wrap(server("h"), true);
  EXPECT_EQ(ask(spec, 0, opEqual, wrap(server("h"))), "bool 1");
  EXPECT_EQ(ask(spec, 0, opEqual, wrap(server("h", 51))), "bool 0");
  // The bool answered is const because the wrapper asked is const.
  EXPECT_TRUE(spec->attributeOp({0, opEqual}, spec, nullptr)->isConst());
  // The other operand travels as the key, so a missing one is refused as an argument of the wrong
  // type and not as a bad index.
  EXPECT_EQ(ask(spec, 0, opEqual), "type: vyxOpArg");
  EXPECT_EQ(ask(spec, 0, opEqual, wrap(UserId())), "type: UserId");
  EXPECT_EQ(ask(spec, 0, opGet), "unknown attribute: attribute(0)");
  EXPECT_EQ(ask(spec, 2, opEqual), "no op 100: hostname");
  // Session ids offer no comparison, so attribute 0 is unknown to them even for opEqual.
  EXPECT_EQ(ask(wrap(SessionId()), 0, opEqual, wrap(SessionId())),
            "unknown attribute: attribute(0)");
}

TEST(ValueOp, AnEnumerationAnswersItsValueToEveryCode) {
  Wrapper const action = wrap(stopOnly, true);
  EXPECT_EQ(action->attributeId("value"), 1);
  EXPECT_EQ(action->attributeString(1), "value");
  EXPECT_RAISES(action->attributeId("none"), Vyx::UnknownAttrException, "none");
  // The operation, key and value are ignored, so opSet on a const wrapper is not refused and
  // answers the unchanged value. The answer is not const either, unlike with the other values.
  EXPECT_EQ(ask(action, 1, opSet, wrap(1U), wrap(none)), "AcctAction 'stopOnly'");
  EXPECT_FALSE(action->attributeOp({1, opGet}, nullptr, nullptr)->isConst());
  EXPECT_EQ(ask(action, 2, opGet), "unknown attribute: AcctAction");
}

TEST(ListConstructor, ChecksTheListAndThenBuilds) {
  struct Case {
    char const* type;
    // A null here means that no list was given, which is refused even for a type that can be built
    // from an empty one.
    Wrapper arguments;
    std::string outcome;
  };
  Wrapper const port = wrap(std::uint16_t{49});
  Wrapper const acctPort = wrap(std::uint16_t{50});
  Wrapper const vrf = wrap(L3::VrfName("v"));
  // Surplus arguments are found before the value is checked: MethodIndex with 9 and a null entry
  // reports the extra argument, not the range. Types are checked before missing arguments are
  // noticed, so a HostSpec with the 32-bit 49U fails on U32. SessionId and Timeout fall back to 0
  // and 5.0 when the list is empty, and NaN fails the range check of Timeout.
  for (Case const& each : std::initializer_list<Case>{
           {"Aaa::Config", list(name("c")), "Config 'c'"},
           {"Aaa::Config", nullptr, "type: Vyx::GenericIf::List_"},
           {"Aaa::Config", list(), "type: name"},
           {"Aaa::HostGroup", list(name("a"), name("b")), "unknown argument: HostGroup"},
           {"Aaa::Counters", list(), "Counters ''"},
           {"Aaa::Counters", list(name("c")), "unknown argument: Counters"},
           {"Aaa::SessionId", list(), "SessionId 0"},
           {"Aaa::SessionId", wrap(1U), "type: Vyx::GenericIf::List_"},
           {"Aaa::MethodIndex", list(wrap(8U)), "MethodIndex 8"},
           {"Aaa::MethodIndex", list(wrap(9U)), indexOutOfRange},
           {"Aaa::MethodIndex", list(wrap(9U), nullptr), "unknown argument: MethodIndex"},
           {"Aaa::AuthzMethod", list(nullptr), "type: value"},
           {"AaaPlugin::Timeout", list(), "Timeout 5.0"},
           {"AaaPlugin::Timeout", list(wrap(std::nan(""))),
            "range: Timeout::value < 1.0 or > 1000.0 not allowed"},
           {"Aaa::HostSpec", list(text("h"), port, acctPort, vrf), show(wrap(server("h")))},
           {"Aaa::HostSpec", list(text("h"), nullptr, acctPort), "type: port"},
           {"Aaa::HostSpec", list(text("h"), wrap(49U)), "type: U32"},
           {"Aaa::HostGroupMember", list(wrap(server("h"))),
            show(wrap(HostGroupMember(server("h"))))},
       }) {
    // Building is wrapped in a lambda so that outcome() runs it and turns a refusal into text to
    // compare with the row.
    auto const build = [&] {
      Wrapper built = Vyx::VyxType::find(each.type)->genericIf(each.arguments.get(), true);
      EXPECT_FALSE(built->isConst());
      return built;
    };
    EXPECT_EQ(outcome(build), each.outcome) << each.type << ' ' << show(each.arguments);
  }
}

} // namespace

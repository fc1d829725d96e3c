/*
 * Sends requests by attribute id and operation code to whole entities, and checks the answer
 * together with how far the entity's version and read count moved. Most tests are tables handed to
 * run(), whose rows act on one entity in turn, so a row depends on the state left by those above
 * it and cannot be moved freely. Refusals are rows as well, and a request with two faults shows
 * which check comes first. The last tests cover the limits that a session works out from the text
 * attributes of a property.
 */
#include "tests/genericif/Client.h"

namespace {

using namespace Aaa;

// Setting 280 to 63 counts one change, and setting 63 again counts none. 64 is past the upper
// bound and is refused without a change. A missing value is refused under the attribute's name, a
// value of the wrong type under that type's name.
TEST(EntityOp, ScalarsConstantsAndPrompts) {
  // The key is checked before the operation: opCount on 280 with a key is a bad index, and only
  // without one is the operation itself refused. Constants such as 275 and 279 answer without
  // counting a read. 260 and 263 give the prompt in force: they answer the default until 259 or
  // 262 is set, then the text set there, while 258 goes on giving the default.
  run(configFactory("c"),
      {
          {280, opSet, {}, wrap(63U), "empty", 1},
          {280, opSet, {}, wrap(63U), "empty"},
          {280, opSet, {}, wrap(64U), "range: Config::dscpValue < 0 or > 63 not allowed"},
          {280, opGet, {}, {}, "U32 63", 0, 1},
          {280, opGet, wrap(1U), {}, "bad index: dscpValue"},
          {280, opSet, {}, {}, "type: dscpValue"},
          {280, opSet, {}, wrap(UserId(1)), "type: UserId"},
          {280, opCount, wrap(1U), {}, "bad index: dscpValue"},
          {280, opCount, {}, {}, "no op 1: dscpValue"},
          {280, Op::OpId(-1), {}, {}, "no op -1: dscpValue"},
          {279, opGet, {}, {}, "U32 0"},
          {275, opGet, {}, {}, "String '/usr/bin/Moxtel'"},
          {275, opSet, {}, text("sh"), "no op 128: shellDefault"},
          {260, opGet, {}, {}, "String 'Username: '", 0, 1},
          {259, opSet, {}, text(" "), "empty", 1},
          {260, opGet, {}, {}, "String ' '", 0, 1},
          {258, opGet, {}, {}, "String 'Username: '"},
          {263, opGet, {}, {}, "String 'Password: '", 0, 1},
          {262, opSet, {}, text("PIN"), "empty", 1},
          {263, opGet, {}, {}, "String 'PIN'", 0, 1},
          {263, opSet, {}, text("x"), "no op 128: passwordPrompt"},
      });
}

TEST(EntityOp, TheBaseAnswersItsOwnAttributesAndNoOthers) {
  // An attribute that the base answers refuses an unsupported operation by name, as 154 does for
  // opEqual. An id that nobody claims is reported by its number, and for 999 this comes before the
  // missing value is noticed.
  run(configFactory("c"), {
                              {154, opGet, {}, {}, "bool 1"},
                              {154, opEqual, {}, {}, "no op 100: vyxHasAttrLogInterface"},
                              {130, opGet, {}, {}, "Name 'c'"},
                              {0, opGet, {}, {}, "unknown attribute: attribute(0)"},
                              {257, opGet, {}, {}, "unknown attribute: attribute(257)"},
                              {999, opSet, {}, {}, "unknown attribute: attribute(999)"},
                          });
  // The key is read here as attribute 0, which a config does not have: it answers its name under
  // 130 instead. A key argument is refused, since this is a single value.
  run(hostGroupFactory("g"), {
                                 {0, opGet, {}, {}, "Name 'g'"},
                                 {0, opGet, name("g"), {}, "bad index: fwkKey"},
                                 {258, opGet, {}, {}, "unknown attribute: attribute(258)"},
                             });
}

TEST(EntityOp, SingleChildren) {
  // A single child is set from a list of constructor arguments, so a bare name is refused. The
  // first set counts one change, but replacing "a" with "b" counts two. Deleting answers the child
  // that was removed, now shown as 'b' without its parent's 'c/', and deleting when there is none
  // answers empty and counts nothing.
  run(configFactory("c"),
      {
          {266, opGet, {}, {}, "empty", 0, 1},
          {266, opDel, {}, {}, "empty"},
          {266, opSet, name("a"), list(name("a")), "bad index: defaultLoginMethodList"},
          {266, opSet, {}, name("a"), "type: Vyx::GenericIf::List_"},
          {266, opSet, {}, list(name("a")), "AuthenMethodList 'c/a'", 1},
          {266, opSet, {}, list(name("b")), "AuthenMethodList 'c/b'", 2},
          {266, opGet, {}, {}, "AuthenMethodList 'c/b'", 0, 1},
          {266, opCount, {}, {}, "no op 1: defaultLoginMethodList"},
          {266, opDel, {}, {}, "AuthenMethodList 'b'", 1},
      });
  // Counters take no arguments, so even a null entry is one too many, and the empty list is the
  // right way to create them.
  run(statusFactory("s"), {
                              {263, opSet, {}, list(nullptr), "unknown argument: counters"},
                              {263, opSet, {}, list(), "Counters 's/'", 1},
                          });
}

TEST(EntityOp, ChildCollections) {
  // These two are used both as constructor arguments and as keys, so some rows pass a key of the
  // wrong type on purpose.
  Wrapper const al = name("al");
  Wrapper const id = wrap(UserId(7));
  // Arguments are checked in order, and surplus ones only after the types: the list with 7U and an
  // extra id is refused for U32. Repeating the same name and id answers the account and moves the
  // entity's version, but not the collection's, which stays at 1; another id under the same name
  // is refused. opCount and opVersion ignore the key, so a UserId passes there. opGet counts a
  // read even when it finds nothing, while opContains counts none.
  run(statusFactory("s"), {
                              {258, opSet, al, list(al, id), "bad index: account"},
                              {258, opSet, {}, {}, "type: Vyx::GenericIf::List_"},
                              {258, opSet, {}, list(), "type: name"},
                              {258, opSet, {}, list(nullptr, nullptr), "type: name"},
                              {258, opSet, {}, list(al), "type: id"},
                              {258, opSet, {}, list(al, wrap(7U), id), "type: U32"},
                              {258, opSet, {}, list(al, id, id), "unknown argument: account"},
                              {258, opSet, {}, list(al, id), "Account 's/al'", 1},
                              {258, opSet, {}, list(al, id), "Account 's/al'", 1},
                              {258, opSet, {}, list(al, wrap(UserId(8))), "name in use"},
                              {258, opCount, id, {}, "U32 1"},
                              {258, opVersion, id, {}, "U32 1"},
                              {258, opContains, al, {}, "bool 1"},
                              {258, opContains, name("bo"), {}, "bool 0"},
                              {258, opGet, al, {}, "Account 's/al'", 0, 1},
                              {258, opGet, name("bo"), {}, "empty", 0, 1},
                              {258, opGet, {}, {}, "type: name"},
                              {258, opEnq, {}, {}, "no op 130: account"},
                              {258, opDel, al, {}, "Account 'al'", 1},
                              {258, opDel, al, {}, "empty"},
                              {258, opVersion, {}, {}, "U32 2"},
                              {261, opDel, {}, {}, "type: id"},
                              {261, opSet, {}, list(wrap(SessionId(3))), "Session 's/'", 1},
                              {261, opContains, wrap(SessionId(3)), {}, "bool 1"},
                          });
}

TEST(EntityOp, IndexesAndReferences) {
  // The account and the session are made on their own, without a status, so their text shows no
  // 's/' in front of the name.
  Wrapper const account = wrap(Vyx::makePtr<Account>("al", UserId(7)));
  auto const session = Vyx::makePtr<Session>(SessionId(3));
  // 259 finds an account by its own id, so setting takes no key and reading uses UserId 7. 262
  // keeps its key apart from the session, so session 3 can be filed under 9 and setting needs that
  // key. A null value is refused for 259, but for 262 it removes the entry, which leaves a count
  // of 0.
  run(statusFactory("s"),
      {
          {259, opSet, wrap(UserId(7)), account, "bad index: userid"},
          {259,
           opSet,
           {},
           {},
           "range: null _userid parameter to mutator for Aaa::Status::userid not allowed\""},
          {259, opSet, {}, wrap(session), "type: Session"},
          {259, opSet, {}, account, "empty", 1},
          {259, opGet, {}, {}, "type: id"},
          {259, opGet, wrap(UserId(7)), {}, "Account 'al'", 0, 1},
          {259, opDel, wrap(UserId(7)), {}, "Account 'al'", 1},
          {262, opSet, {}, account, "type: vyx_index"},
          {262, opSet, wrap(9U), wrap(session), "empty", 1},
          {262, opGet, wrap(9U), {}, "Session ''", 0, 1},
          {262, opSet, wrap(9U), {}, "empty", 1},
          {262, opCount, {}, {}, "U32 0"},
      });
  // A plain reference is cleared by setting it to null; opDel is not offered for it. The id can be
  // read but not set, because it is fixed when the session is made.
  run(session, {
                   {259, opSet, {}, account, "empty", 1},
                   {259, opGet, {}, {}, "Account 'al'", 0, 1},
                   {259, opDel, {}, {}, "no op 129: account"},
                   {259, opSet, {}, {}, "empty", 1},
                   {259, opGet, {}, {}, "empty", 0, 1},
                   {258, opGet, {}, {}, "SessionId 3", 0, 1},
                   {258, opSet, {}, wrap(SessionId(4)), "no op 128: id"},
                   {265, opSet, {}, wrap(SessionState(5)), "empty", 1},
               });
}

TEST(EntityOp, ValueMaps) {
  // The key has to be a MethodIndex: the plain number 2U is refused, although it has the same
  // value.
  Wrapper const two = wrap(MethodIndex(2));
  Wrapper const method = wrap(AcctMethod("log"));
  // Reading an index that holds nothing answers a default method, shown as '', and still counts a
  // read. 263 is a separate map, so it stays empty at index 2 after 260 was filled there. opDel
  // answers the value it removed; a second opDel answers the default and counts no change.
  run(acctMethodListFactory("l"), {
                                      {258, opGet, {}, {}, "Name 'l'", 0, 1},
                                      {260, opSet, {}, {}, "type: vyx_index"},
                                      {260, opSet, wrap(2U), {}, "type: U32"},
                                      {260, opSet, two, {}, "type: defaultMethod"},
                                      {260, opSet, two, wrap(AuthzMethod()), "type: AuthzMethod"},
                                      {260, opSet, two, method, "empty", 1},
                                      {260, opGet, two, {}, "AcctMethod 'log'", 0, 1},
                                      {263, opGet, two, {}, "AcctMethod ''", 0, 1},
                                      {260, opDeq, {}, {}, "no op 131: defaultMethod"},
                                      {260, opDel, two, {}, "AcctMethod 'log'", 1},
                                      {260, opDel, two, {}, "AcctMethod ''"},
                                  });
}

TEST(EntityOp, TheMemberQueue) {
  Wrapper const a = wrap(HostGroupMember(server("a")));
  Wrapper const b = wrap(HostGroupMember(server("b")));
  // A default member is what the queue answers when it has nothing to give, so the rows compare
  // against its text instead of "empty".
  std::string const nobody = show(wrap(HostGroupMember()));
  // opEnq ignores its key. After b is put at index 5, the next member enqueued lands at 6, where
  // opGet finds it. opDeq takes the first a, which stands before index 5, and opDel takes b,
  // leaving one member. The version is 5 for three additions and two removals; the dequeue from
  // the empty queue at the start is not counted.
  run(hostGroupFactory("g"), {
                                 {259, opDeq, {}, {}, nobody},
                                 {259, opEnq, wrap(0U), {}, "type: member"},
                                 {259, opEnq, name("ignored"), a, "empty", 1},
                                 {259, opSet, wrap(5U), b, "empty", 1},
                                 {259, opEnq, {}, a, "empty", 1},
                                 {259, opGet, wrap(6U), {}, show(a), 0, 1},
                                 {259, opGet, wrap(1U), {}, nobody, 0, 1},
                                 {259, opContains, wrap(5U), {}, "bool 1"},
                                 {259, opDeq, {}, {}, show(a), 1},
                                 {259, opDel, wrap(5U), {}, show(b), 1},
                                 {259, opCount, {}, {}, "U32 1"},
                                 {259, opVersion, {}, {}, "U32 5"},
                                 {259, opEqual, {}, {}, "no op 100: member"},
                             });
}

TEST(EntityOp, PluginSettingsGoThroughTheVirtualSetters) {
  struct Doubling : AaaPlugin::Host {
    using Host::Host;
    // Doubling makes the path visible: setting 4 reads back as 8 only if the operation calls this
    // override. If it went straight to the base setter, 4 would come back.
    void indexIs(std::uint32_t index) override { Host::indexIs(2 * index); }
  };
  run(Vyx::makePtr<Doubling>(server("h")), {
                                               {259, opSet, {}, wrap(4U), "empty", 1},
                                               {259, opGet, {}, {}, "U32 8", 0, 1},
                                               {261, opGet, {}, {}, "U16 49", 0, 1},
                                               {262, opGet, {}, {}, "VrfName 'v'", 0, 1},
                                               {263, opGet, {}, {}, "U16 50", 0, 1},
                                               {260, opSet, {}, text("x"), "no op 128: hostname"},
                                           });
  // 260 and 261 are separate: setting the timeout to 9 leaves 261 at 5.0. In the map under 259,
  // opDel answers the string it took out.
  run(AaaPlugin::configFactory("p"),
      {
          {260, opSet, {}, wrap(AaaPlugin::Timeout(9)), "empty", 1},
          {261, opGet, {}, {}, "Seconds 5.0"},
          {259, opSet, wrap(L3::VrfName("v")), text("eth0"), "empty", 1},
          {259, opDel, wrap(L3::VrfName("v")), {}, "String 'eth0'", 1},
      });
}

TEST(EntityOp, AConstWrapperOnlyReadsAndAnswersConstWrappers) {
  auto const config = configFactory("c");
  // The group must exist, because the loop at the end dereferences what opGet answers for it.
  config->hostgroupIs("g");
  Wrapper const wrapper = wrap(config, true);
  // The const check comes before the others. On a mutable wrapper 280 refuses a key and 999 is
  // unknown, yet here these ids give the same refusal.
  for (Vyx::AttributeId const id : {280, 275, 999})
    EXPECT_EQ(ask(wrapper, id, Op::OpId(200), name("g")),
              "const: attempting to modify a const instance");
  // The answer takes over the constness of the wrapper it was asked through, even for a plain
  // number or bool.
  for (Op::OpId const code : {opGet, opCount, opVersion, opContains}) {
    EXPECT_TRUE(wrapper->attributeOp({276, code}, name("g"), nullptr)->isConst());
    EXPECT_FALSE(wrap(config)->attributeOp({276, code}, name("g"), nullptr)->isConst());
  }
}

TEST(SessionLimits, ComeFromThePropertyOfTheMethod) {
  auto const session = Vyx::makePtr<Session>(SessionId(1));
  // This property is named after a method that the session does not use yet, so it has no effect
  // until 266 is set to "tacacs".
  auto const property = session->propertyIs("tacacs");
  property->attrIs("timeout", "5");
  property->attrIs("idletime", "10");
  // The texts are minutes and the answers seconds: "5" gives 300 and "10" gives 600. Before the
  // method is set the limit is 0, and the privilege level stays 0 because the property has no such
  // attribute. Reading a limit counts two reads on the session.
  run(session, {
                   {262, opGet, {}, {}, "Seconds 0.0", 0, 2},
                   {266, opSet, {}, text("tacacs"), "empty", 1},
                   {262, opGet, {}, {}, "Seconds 300.0", 0, 2},
                   {263, opGet, {}, {}, "Seconds 600.0", 0, 2},
                   {264, opGet, {}, {}, "U8 0", 0, 2},
               });
  // One read for each of the three limits asked after the method was set; the first request did
  // not reach this property.
  EXPECT_EQ(property->readCount(), 3U);
}

TEST(SessionLimits, NeverWrapToAShortLimitOrAHighPrivilege) {
  // This is 60 below 2^32, the answer expected when the seconds would not fit into 32 bits.
  constexpr double longest = 4294967236;
  struct Case {
    char const* text;
    double seconds;
    int level;
  };
  auto const session = Vyx::makePtr<Session>(SessionId(1));
  // 71582788 minutes make 4294967280 seconds, which still fits; one minute more would make
  // 4294967340 and gives the longest limit. A minus sign negates modulo 2^32 while the digits fit
  // into 32 bits, so "-4294967281" counts as 15 minutes, or 900 seconds. Text is read up to the
  // first character that is not a digit: "12abc" is 12 and "abc" is 0.
  for (Case const each : std::initializer_list<Case>{
           {"", 0, 0},
           {"abc", 0, 0},
           {"-0", 0, 0},
           {" \t+7", 420, 7},
           {"12abc", 720, 12},
           {"255", 15300, 255},
           {"256", 15360, 0},
           {"271", 16260, 0},
           {"71582788", 4294967280, 0},
           {"71582789", longest, 0},
           {"4294967311", longest, 0},
           {"99999999999999999999999", longest, 0},
           {"-1", longest, 0},
           {"-4294967281", 900, 0},
           {"-4294967296", longest, 0},
           {"-99999999999999999999999", longest, 0},
       }) {
    SCOPED_TRACE(each.text);
    // One text is stored under both keys, and each round overwrites the one before, so the session
    // can be shared by the rows.
    for (char const* key : {"timeout", "priv-lvl"})
      session->propertyIs("")->attrIs(key, each.text);
    EXPECT_EQ(get(wrap(session), "timeLimit"), show(wrap(each.seconds)));
    // Levels up to 255 are kept and larger ones become 0. Cutting 271 down to eight bits would
    // give 15 instead. "-4294967281" also gives level 0, although its time limit is that of 15
    // minutes.
    EXPECT_EQ(get(wrap(session), "privilegeLevel"), "U8 " + std::to_string(each.level));
  }
}

} // namespace

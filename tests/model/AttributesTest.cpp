// Pins the id, name, default and hook of every attribute.
#include "tests/support/Raises.h"
#include "tests/support/Recorder.h"

namespace {

using namespace Aaa;
using AaaPlugin::Timeout;
using Vyx::makePtr;

/// Checks the attributes of one entity, which must be given in id order and without a gap.
template <class X> class Checker {
public:
  // The subject is moved and not copied, or the count of references below would be 2. It is 1 even
  // though the recorder is already registered when this body runs, so a recorder does not keep its
  // entity alive.
  Checker(Vyx::Ptr<X> subject, char const* name) : entity(std::move(subject)) {
    EXPECT_EQ(entity->name(), name);
    EXPECT_EQ(entity->references(), 1U);
    EXPECT_EQ(entity->parent(), nullptr);
    EXPECT_EQ(entity->version(), 0U);
    EXPECT_EQ(entity->readCount(), 0U);
  }
  ~Checker() {
    // Runs after the test's last attribute, when nextId_ is one past it. For Config, whose last id
    // is 280, id 281 must print as "attribute(281)", so an attribute added at the end without a
    // line in the test is noticed here.
    for (Vyx::AttributeId const id : {INT32_MIN, -258, 0, 154, 257, nextId_})
      EXPECT_EQ(entity->attributeString(id), "attribute(" + std::to_string(id) + ")");
  }

  // Must come before the checks of the same attribute: it advances nextId_, and does() takes
  // nextId_ - 1 as the id that a notification should carry.
  void named(Vyx::AttributeId id, char const* name) {
    EXPECT_EQ(id, nextId_++);
    EXPECT_EQ(entity->attributeString(id), name);
  }
  /// Expects that `action` counts so many reads and changes, and calls `hook` if one is given.
  void does(std::function<void()> const& action, unsigned reads, unsigned changes,
            std::string const& hook = "") {
    // The counters run on through the whole test, so only differences from here are compared.
    std::uint32_t const readCount = entity->readCount();
    std::uint32_t const version = entity->version();
    // Replaced on each call, because it captures this call's baseline and expected changes. It
    // runs inside the notification, where the version must already have moved.
    recorder_->reaction = [&] {
      EXPECT_EQ(entity->version() - version, changes) << "counted before anybody hears";
      throw 0; // which reveals the attribute's id
    };
    action();
    EXPECT_EQ(entity->readCount() - readCount, reads);
    EXPECT_EQ(entity->version() - version, changes);
    // With no hook given the log must be empty, so an unexpected notification fails as well. For
    // the hook onAccount(bob) of attribute 258 the expected text is "onAccount(bob) !258".
    EXPECT_EQ(recorder_->take(), hook.empty() ? "" : hook + " !" + std::to_string(nextId_ - 1));
  }
  // The condition must read the entity exactly once; a second counted access in it would fail the
  // check.
  void reads(std::function<bool()> const& isAsExpected) {
    does([&] { EXPECT_TRUE(isAsExpected()); }, 1, 0);
  }

  Vyx::Ptr<X> const entity;

private:
  // Declared after entity because members are initialized in that order and record() needs the
  // entity. Destruction runs the other way, so the recorder is released first.
  Vyx::Ptr<Recorder<X>> const recorder_ = record(entity);
  Vyx::AttributeId nextId_ = 258;
};

// Declares check and e in the scope of the test, so it can stand only once in each.
#define ENTITY(subject, name)                                                                      \
  Checker check(subject, name);                                                                    \
  auto& e = *check.entity

// The braces keep each trace message to its own attribute. The accessor's spelling doubles as the
// expected name, so an attribute whose name differs needs check.named() directly, as in HostGroup.
#define ATTRIBUTE(id, attr, ...)                                                                   \
  {                                                                                                \
    SCOPED_TRACE(#attr);                                                                           \
    check.named(id, #attr);                                                                        \
    __VA_ARGS__;                                                                                   \
  }
#define READS(condition) check.reads([&] { return condition; })
#define DOES(statement, ...) check.does([&] { statement; }, __VA_ARGS__)

// Pins just the id and the name; no accessor is called.
#define DERIVED(id, attr) ATTRIBUTE(id, attr, )
// Reading a constant counts no read, whereas FIXED and the stored attributes count one.
#define CONSTANT(id, attr, value) ATTRIBUTE(id, attr, DOES(EXPECT_EQ(e.attr(), value), 0, 0))
#define FIXED(id, attr, value) ATTRIBUTE(id, attr, READS(e.attr() == (value)))

// Setting the same value twice shows that only a real change counts and notifies. The two values
// must therefore differ, or the first set would already count 0. Both arguments are expanded
// several times and should have no side effects.
#define SCALAR(id, attr, initial, other, hook)                                                     \
  ATTRIBUTE(id, attr, READS(e.attr() == (initial)); DOES(e.attr##Is(other), 0, 1, hook);           \
            DOES(e.attr##Is(other), 0, 0); READS(e.attr() == (other)))

// Unlike a scalar, a child that is set again under the same name counts a change, though it
// notifies nobody. The version thus rises by 1 for the creation, 1 for the repetition and 1 for
// the removal, and removing an absent child adds nothing.
#define CHILD(id, attr, hook, ...)                                                                 \
  ATTRIBUTE(id, attr, READS(!e.attr()); DOES(e.attr##Is(__VA_ARGS__), 0, 1, hook);                 \
            DOES(e.attr##Is(__VA_ARGS__), 0, 1); READS(e.attr()->parentAttrId() == (id));          \
            DOES(e.attr##Del(), 0, 1, hook); DOES(e.attr##Del(), 0, 0))

// The notify call comes while the collection is still empty: it reaches the hook with the key
// although there is no entry, and counts nothing. The steps passed in must leave an entry under
// the key, or the first removal would not count.
#define KEYED(id, attr, key, hook, ...)                                                            \
  ATTRIBUTE(id, attr, READS(e.attr().empty()); DOES(e.attr##Notify(key), 0, 0, hook); __VA_ARGS__; \
            DOES(e.attr##Del(key), 0, 1, hook); DOES(e.attr##Del(key), 0, 0))

// __VA_OPT__ adds the comma only if there are further arguments, so this expands to
// loginMethodListIs("a") as well as accountIs("bob", UserId(7)). Setting an existing key again
// counts but is silent, as for CHILD.
#define CHILDREN(id, attr, hook, key, ...)                                                         \
  KEYED(id, attr, key, hook, READS(!e.attr(key));                                                  \
        DOES(e.attr##Is(key __VA_OPT__(, ) __VA_ARGS__), 0, 1, hook);                              \
        DOES(e.attr##Is(key __VA_OPT__(, ) __VA_ARGS__), 0, 1);                                    \
        READS(e.attr(key)->parentAttrId() == (id)))

// A missing key reads as the default of the value type, and that read must not change the map. The
// decltype expression requires an accessor that returns by value, since a reference cannot be made
// from empty parentheses. Storing an equal value again is silent and uncounted.
#define MAP(id, attr, hook, key, value)                                                            \
  KEYED(id, attr, key, hook, READS(e.attr(key) == decltype(e.attr(key))());                        \
        DOES(e.attr##Is(key, value), 0, 1, hook); DOES(e.attr##Is(key, value), 0, 0);              \
        READS(e.attr(key) == (value)))

TEST(Attributes, Account) {
  ENTITY(makePtr<Account>("bob", UserId(7)), "bob");
  FIXED(258, userName, "bob");
  FIXED(259, id, UserId(7));
  SCALAR(260, authenMethod, "", "local", "onAuthenMethod()");
}

TEST(Attributes, SessionProperty) {
  ENTITY(makePtr<SessionProperty>("tacacs"), "tacacs");
  MAP(258, attr, "onAttr(priv-lvl)", "priv-lvl", "15");
}

TEST(Attributes, Session) {
  auto const bob = makePtr<Account>("bob", UserId(7));
  ENTITY(makePtr<Session>(SessionId(9)), "");
  FIXED(258, id, SessionId(9));
  // The account is an entity made elsewhere and only referred to, so it behaves as a scalar:
  // setting the same pointer again changes nothing.
  SCALAR(259, account, nullptr, bob, "onAccount()");
  SCALAR(260, startTimeInUtc, 0.0, 1.5, "onStartTimeInUtc()");
  SCALAR(261, startTime, 0.0, 2.5, "onStartTime()");
  DERIVED(262, timeLimit);
  DERIVED(263, idleTimeout);
  DERIVED(264, privilegeLevel);
  SCALAR(265, state, pending, SessionState(7), "onState()");
  SCALAR(266, authenMethod, "", "local", "onAuthenMethod()");
  SCALAR(267, sessionPid, 0U, 4711U, "onSessionPid()");
  SCALAR(268, service, "", "sshd", "onService()");
  SCALAR(269, tty, "", "vty3", "onTty()");
  SCALAR(270, remoteHost, "", "host", "onRemoteHost()");
  SCALAR(271, remoteUser, "", "user", "onRemoteUser()");
  CHILDREN(272, property, "onProperty(local)", "local");
  SCALAR(273, execAcctTaskId, 0U, 12U, "onExecAcctTaskId()");
}

TEST(Attributes, AuthenMethodList) {
  ENTITY(authenMethodListFactory("list"), "list");
  FIXED(258, label, "list");
  MAP(259, method, "onMethod(8)", MethodIndex(8), AuthenMethod("local"));
}

TEST(Attributes, AuthzMethodList) {
  ENTITY(authzMethodListFactory("list"), "list");
  // This list has no label attribute, so its methods take id 258, while the authentication list
  // has its label there and its methods at 259.
  MAP(258, method, "onMethod(0)", MethodIndex(0), AuthzMethod("local"));
}

TEST(Attributes, AcctMethodList) {
  ENTITY(acctMethodListFactory("list"), "list");
  FIXED(258, label, "list");
  SCALAR(259, defaultAction, none, startStop, "onDefaultAction()");
  MAP(260, defaultMethod, "onDefaultMethod(1)", MethodIndex(1), AcctMethod("logging"));
  SCALAR(261, consoleUseOwnMethod, false, true, "onConsoleUseOwnMethod()");
  SCALAR(262, consoleAction, none, stopOnly, "onConsoleAction()");
  MAP(263, consoleMethod, "onConsoleMethod(2)", MethodIndex(2), AcctMethod("logging"));
}

TEST(Attributes, HostGroup) {
  HostGroupMember const server(HostSpec("host", 49, 0, {}));
  ENTITY(hostGroupFactory("group"), "group");
  // Calls named() directly because the attribute has an accessor but prints only its number;
  // ATTRIBUTE would expect the name memberMetadata.
  check.named(258, "attribute(258)");
  READS(e.memberMetadata() == HostGroup::MemberMetadata(0, 0));
  // Calls the hook without counting a change, and must leave the queue empty for the member check
  // that follows.
  DOES(e.memberMetadataIs({0, 0}), 0, 0, "onMemberMetadata()");
  // Members are appended and not set by key. The first one put into the empty queue gets index 0,
  // which is the key that KEYED then removes.
  KEYED(259, member, 0, "onMember(0)", DOES(e.memberEnq(server), 0, 1, "onMember(0)");
        READS(e.member(0) == server));
  SCALAR(260, groupType, unknown, radius, "onGroupType()");
}

TEST(Attributes, CounterConfig) {
  ENTITY(counterConfigFactory("counters"), "counters");
  SCALAR(258, clearCounterRequestTime, 0.0, 1.5, "onClearCounterRequestTime()");
}

TEST(Attributes, Config) {
  ENTITY(configFactory("config"), "config");
  CONSTANT(258, userPromptDefault, "Username: ");
  SCALAR(259, userPromptConfigured, "", "Who? ", "onUserPromptConfigured()");
  DERIVED(260, userPrompt);
  CONSTANT(261, passwordPromptDefault, "Password: ");
  SCALAR(262, passwordPromptConfigured, "", "Word? ", "onPasswordPromptConfigured()");
  DERIVED(263, passwordPrompt);
  SCALAR(264, loggingOnSuccess, false, true, "onLoggingOnSuccess()");
  SCALAR(265, loggingOnFailure, false, true, "onLoggingOnFailure()");
  CHILD(266, defaultLoginMethodList, "onDefaultLoginMethodList()", "a");
  CHILDREN(267, loginMethodList, "onLoginMethodList(a)", "a");
  CHILD(268, defaultEnableMethodList, "onDefaultEnableMethodList()", "a");
  CHILD(269, defaultDot1xMethodList, "onDefaultDot1xMethodList()", "a");
  CHILDREN(270, authzMethod, "onAuthzMethod(a)", "a");
  SCALAR(271, suppressConfigCommandAuthz, false, true, "onSuppressConfigCommandAuthz()");
  CONSTANT(272, suppressConfigCommandAuthzDefault, false);
  CHILDREN(273, acctMethod, "onAcctMethod(a)", "a");
  // The initial shell equals the constant of attribute 275 below.
  SCALAR(274, shell, "/usr/bin/Moxtel", "/bin/sh", "onShell()");
  CONSTANT(275, shellDefault, "/usr/bin/Moxtel");
  CHILDREN(276, hostgroup, "onHostgroup(a)", "a");
  SCALAR(277, consoleAuthz, false, true, "onConsoleAuthz()");
  CONSTANT(278, consoleAuthzDefault, false);
  CONSTANT(279, dscpValueDefault, 0U);
  // 63 is the largest value that a six-bit DSCP field can hold.
  SCALAR(280, dscpValue, 0U, 63U, "onDscpValue()");
}

TEST(Attributes, Counters) {
  ENTITY(countersFactory(), "");
  SCALAR(258, authnSuccess, 0U, 1U, "onAuthnSuccess()");
  SCALAR(259, authnFail, 0U, 2U, "onAuthnFail()");
  SCALAR(260, authnUnavailable, 0U, 3U, "onAuthnUnavailable()");
  SCALAR(261, authzAllowed, 0U, 4U, "onAuthzAllowed()");
  SCALAR(262, authzDenied, 0U, 5U, "onAuthzDenied()");
  SCALAR(263, authzUnavailable, 0U, 6U, "onAuthzUnavailable()");
  SCALAR(264, acctSuccess, 0U, 7U, "onAcctSuccess()");
  SCALAR(265, acctError, 0U, 8U, "onAcctError()");
  // Reads back the largest 32-bit value, so a narrower or signed field would show.
  SCALAR(266, numPendingAcctRequests, 0U, UINT32_MAX, "onNumPendingAcctRequests()");
  SCALAR(267, lastClearTime, 0.0, 1.5, "onLastClearTime()");
}

TEST(Attributes, Status) {
  auto const bob = makePtr<Account>("bob", UserId(7));
  auto const login = makePtr<Session>(SessionId(9));
  ENTITY(statusFactory("status"), "status");
  CHILDREN(258, account, "onAccount(bob)", "bob", UserId(7));
  // The setter takes only the account and derives the key from its id, here 7. The entry is read
  // through vyxUserid(), which must count as a single read. Storing the same account again is
  // silent, as in a map and unlike a child collection.
  KEYED(259, userid, UserId(7), "onUserid(7)", DOES(e.useridIs(bob), 0, 1, "onUserid(7)");
        DOES(e.useridIs(bob), 0, 0); READS(e.vyxUserid(UserId(7))->value() == bob));
  SCALAR(260, nextSessionId, SessionId(1), SessionId(0), "onNextSessionId()");
  CHILDREN(261, session, "onSession(9)", SessionId(9));
  // The session belongs to no status: this map only refers to it, and a pid without an entry reads
  // as null.
  MAP(262, pidToSession, "onPidToSession(4711)", 4711, login);
  // The empty last argument makes the setter expand to countersIs(), since this child takes no
  // name.
  CHILD(263, counters, "onCounters()", );
  SCALAR(264, reloadStatusAcctGenerated, false, true, "onReloadStatusAcctGenerated()");
}

TEST(Attributes, PluginCounterConfig) {
  ENTITY(AaaPlugin::counterConfigFactory("counters"), "counters");
  SCALAR(258, clearCounterRequestTime, 0.0, 1.5, "onClearCounterRequestTime()");
}

TEST(Attributes, PluginConfig) {
  ENTITY(AaaPlugin::configFactory("config"), "config");
  SCALAR(258, key, "", "secret", "onKey()");
  // A key of type VrfName is printed in quotes, whereas the plain string keys elsewhere, as in
  // onLoginMethodList(a), are not.
  MAP(259, srcIntfName, "onSrcIntfName('mgmt')", L3::VrfName("mgmt"), "eth0");
  SCALAR(260, timeout, Timeout(5), Timeout(30), "onTimeout()");
  CONSTANT(261, defaultTimeout, 5.0);
}

TEST(Attributes, PluginHost) {
  HostSpec const address("host", 1812, 1813, L3::VrfName("mgmt"));
  ENTITY(makePtr<AaaPlugin::Host>(address), "");
  FIXED(258, spec, address);
  SCALAR(259, index, 0U, 3U, "onIndex()");
  // This and the next three attributes show parts of the spec given at construction. Reading a
  // part counts one read, with no second one for the spec.
  FIXED(260, hostname, "host");
  FIXED(261, port, 1812);
  FIXED(262, vrf, L3::VrfName("mgmt"));
  FIXED(263, acctPort, 1813);
  SCALAR(264, key, "", "secret", "onKey()");
  SCALAR(265, useKey, false, true, "onUseKey()");
  SCALAR(266, timeout, Timeout(5), Timeout(30), "onTimeout()");
  SCALAR(267, useTimeout, false, true, "onUseTimeout()");
}

} // namespace

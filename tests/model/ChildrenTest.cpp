/*
 * Tests how entities create, store, replace and drop their children, and what notifiees see
 * meanwhile. A recorder logs each hook and can run a reaction inside it, which the tests use to
 * look up, add or remove children, to drop the owner or to throw in mid-operation. The Is methods
 * store and announce a child, while the new methods skip the announcement. The teardown tests
 * release the last reference to the owner and check the order of notices and that surviving
 * children lose their parent.
 */
#include "tests/support/Raises.h"
#include "tests/support/Recorder.h"

namespace {

using namespace Aaa;

TEST(Children, HaveTheirParentExactlyWhileNotifieesCanFindThem) {
  auto const config = configFactory("config");
  auto const recorder = record(config);
  Vyx::Ptr<HostGroup> group;
  recorder->reaction = [&] {
    auto const found = config->hostgroup("a");
    // Keeps the child from the first notification, because at removal the lookup finds nothing
    // while its name is still needed. The name is "config/a" while attached and plain "a"
    // afterwards.
    group = found ? found : group;
    recorder->add(found ? "in:" : "out:", group->fullName());
  };
  auto const made = config->hostgroupIs("a");
  EXPECT_EQ(config->hostgroupIs("a"), made);
  EXPECT_EQ(config->hostgroupDel("a"), made);
  EXPECT_EQ(recorder->take(), "onHostgroup(a) in:config/a onHostgroup(a) out:a");
  // The removed group is still held here, so a new one cannot happen to get the same address.
  EXPECT_NE(config->hostgroupIs("a"), made);
  recorder->reaction = nullptr;
}

TEST(Children, CountEachSettingOfTheirChainLink) {
  auto const status = statusFactory("status");
  auto const first = status->sessionIs(SessionId(0));
  EXPECT_EQ(first->version(), 1U);
  // Id 0x100 falls into the same chain as 0, so storing it rewrites the first session's link, and
  // removing it does so again: 1, 2, 3. The second counts its own storing and its removal.
  auto const second = status->sessionIs(SessionId(0x100));
  EXPECT_EQ(first->version(), 2U);
  status->sessionDel(SessionId(0x100));
  EXPECT_EQ(first->version(), 3U);
  EXPECT_EQ(second->version(), 2U);
  EXPECT_EQ(first->readCount() + second->readCount(), 0U);
}

TEST(Children, TheCreationStepIsQuietAndRefusesATakenKey) {
  auto const status = statusFactory("status");
  auto const recorder = record(status);
  auto const first = status->newSession(SessionId(0));
  EXPECT_EQ(first->parent(), status);
  for (std::uint32_t id = 1; id < 20; ++id) { // past the sizes at which the table grows
    status->newSession(SessionId(id));
    // Taken anew in each round, since adding a session may relink the first one; only the refused
    // call must leave it alone.
    std::uint32_t const version = first->version();
    EXPECT_THROW(status->newSession(SessionId(0)), Vyx::NameInUseException);
    EXPECT_EQ(first->version(), version);
  }
  EXPECT_EQ(status->session(SessionId(0)), first);
  EXPECT_EQ(status->version(), 0U);
  EXPECT_EQ(recorder->take(), "");
}

TEST(Children, RemovingAllMeetsWhatANotifieeAddsAheadAndSkipsWhatItRemoves) {
  auto const status = statusFactory("status");
  for (std::uint32_t const id : {1U, 2U, 4U}) // the order is 0 4 2 1 3
    status->newSession(SessionId(id));
  auto const recorder = record(status);
  recorder->reaction = [&] {
    // The creation step counts nothing, so the version is 1 only during the first notice, that for
    // 4. The nested removal of 2 raises it to 2 and its notice returns here.
    if (status->version() > 1)
      return;
    // 0 lies behind the walk and survives, while 3 lies ahead and is still removed. The second
    // entry in the log, onSession(2), comes from the nested removal and not from the walk.
    status->newSession(SessionId(0));
    status->newSession(SessionId(3));
    status->sessionDel(SessionId(2));
  };
  status->sessionDelAll();
  EXPECT_EQ(recorder->take(), "onSession(4) onSession(2) onSession(1) onSession(3)");
  EXPECT_EQ(keysOf(status->session()), "0");
  recorder->reaction = nullptr;
}

TEST(Children, RemovingAllSurvivesTheLossOfTheOwnersLastReference) {
  auto status = statusFactory("status");
  status->newSession(SessionId(0));
  status->newSession(SessionId(1));
  auto const recorder = record(status);
  // Drops the only outside reference during the first removal. The running call must keep the
  // status alive to its end, which is why onZeroReferences() comes last.
  recorder->reaction = [&] { status = nullptr; };
  status->sessionDelAll();
  EXPECT_EQ(recorder->take(), "onSession(0) onSession(1) onZeroReferences()");
}

TEST(SingleChild, AnotherNameReplacesItInTwoStepsAndOneNotification) {
  auto const config = configFactory("config");
  auto const old = config->defaultLoginMethodListIs("old");
  // Gives the old list some content, so that the check for emptiness below can tell a new list
  // from a renamed one.
  old->methodIs(MethodIndex(0), AuthenMethod("local"));
  EXPECT_EQ(config->defaultLoginMethodListIs("old"), old);
  EXPECT_EQ(config->version(), 2U);

  auto const recorder = record(config);
  // Removal and creation each count, taking the version from 2 to 4, yet only one notice goes out.
  auto const fresh = config->defaultLoginMethodListIs("fresh");
  EXPECT_EQ(recorder->take(), "onDefaultLoginMethodList()");
  EXPECT_EQ(config->version(), 4U);
  EXPECT_EQ(old->parent(), nullptr);
  EXPECT_EQ(fresh->parent(), config);
  EXPECT_TRUE(fresh->method().empty());

  recorder->reaction = [&] { recorder->add(fresh->fullName()); };
  EXPECT_EQ(config->defaultLoginMethodListDel(), fresh);
  EXPECT_EQ(recorder->take(), "onDefaultLoginMethodList() fresh");
}

TEST(SingleChild, OneThatWasMadeButNotStoredNeverDangles) {
  auto status = statusFactory("status");
  auto const counters = status->newCounters();
  EXPECT_EQ(counters->parent(), status);
  EXPECT_EQ(counters->parentAttrId(), 263);
  EXPECT_EQ(status->counters(), nullptr);
  EXPECT_EQ(status->version(), 0U);
  // This one is dropped at once, while the status lives; the first one outlives the status. Both
  // orders must work.
  status->newCounters();
  status = nullptr;
  EXPECT_EQ(counters->parent(), nullptr);
}

TEST(Teardown, AConfigRemovesItsChildrenInIdOrderWhateverTheNotifieesRaise) {
  auto config = configFactory("config");
  // Created in falling id order, from hostgroup at 276 to defaultLoginMethodList at 266, so the
  // rising order expected below cannot come from the order of creation. The array also keeps the
  // children alive past their parent.
  Vyx::Ptr<Vyx::Entity> const children[] = {config->hostgroupIs("g"),
                                            config->acctMethodIs("c"),
                                            config->authzMethodIs("z"),
                                            config->defaultDot1xMethodListIs("x"),
                                            config->defaultEnableMethodListIs("e"),
                                            config->loginMethodListIs("l"),
                                            config->defaultLoginMethodListIs("d")};
  auto const recorder = record(config);
  auto const thrower = record(config);
  // Raises from every hook it hears; the other recorder must still get the complete sequence.
  thrower->reaction = [] { throw std::runtime_error("refused"); };
  thrower->rethrows = true;
  config = nullptr;
  EXPECT_EQ(recorder->take(),
            "onZeroReferences() onDefaultLoginMethodList() onLoginMethodList(l) "
            "onDefaultEnableMethodList() onDefaultDot1xMethodList() onAuthzMethod(z) "
            "onAcctMethod(c) onHostgroup(g)");
  EXPECT_EQ(recorder->notifier(), nullptr);
  for (auto const& child : children) {
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(child->references(), 1U);
  }
}

TEST(Teardown, AStatusAnnouncesItsChildrenButNotItsIndexes) {
  auto status = statusFactory("status");
  status->countersIs();
  // The account index and the pid index refer to children stored elsewhere. They are emptied
  // without onUserid or onPidToSession in the log.
  status->useridIs(status->accountIs("bob", UserId(7)));
  status->sessionIs(SessionId(2));
  status->pidToSessionIs(4711, status->sessionIs(SessionId(1)));
  status->session(SessionId(1))->propertyIs("local")->attrIs("timeout", "5");
  auto const recorder = record(status);
  // Nobody outside holds this session, so it ends with the status and removes its own property in
  // turn.
  auto const session = record(status->session(SessionId(1)));
  status = nullptr;
  EXPECT_EQ(recorder->take(),
            "onZeroReferences() onAccount(bob) onSession(2) onSession(1) onCounters()");
  EXPECT_EQ(session->take(), "onZeroReferences() onProperty(local)");
}

TEST(Teardown, AChildAddedByANotifieeMeanwhileLosesItsParentToo) {
  auto status = statusFactory("status");
  status->countersIs();
  auto const recorder = record(status);
  Vyx::Ptr<Account> late;
  // Counters go after accounts, so an account made during onCounters() arrives when the accounts
  // have had their turn. It must still be detached, or its parent would point to a dead status.
  // The status is reached through the recorder because the local pointer is being cleared.
  recorder->reaction = [&] { late = recorder->notifier()->newAccount("late", UserId(1)); };
  status = nullptr;
  EXPECT_EQ(late->parent(), nullptr);
}

} // namespace

/*
 * Covers the accounts and sessions of a status and its two indexes, by user id and by pid. The
 * accounts and sessions belong to the status, which is their parent, while an index entry merely
 * refers to one. Tests change one side and check that the other stays as it was. The recorder and
 * the version show which calls counted as changes.
 */
#include "tests/support/Raises.h"
#include "tests/support/Recorder.h"

namespace {

using namespace Aaa;

// The account and the session are made by the quiet new... calls, so the version is still 0 when a
// test starts.
struct StatusTest : testing::Test {
  Vyx::Ptr<Status> const status = statusFactory("status");
  Vyx::Ptr<Account> const bob = status->newAccount("bob", UserId(7));
  Vyx::Ptr<Session> const login = status->newSession(SessionId(1));
  Vyx::Ptr<Recorder<Status>> const recorder = record(status);
};

TEST_F(StatusTest, AnAccountCannotBeFoundUnderAnotherId) {
  EXPECT_RAISES(status->accountIs("bob", UserId(UINT32_MAX)), Vyx::NameInUseException,
                "Reinstantiating the entity with name 'bob' where constructor parameter attribute "
                "_id has a different value of 4294967295 than the current value of 7 not allowed");
  EXPECT_EQ(status->version(), 0U);
  EXPECT_EQ(bob->readCount(), 2U);
  EXPECT_EQ(status->accountIs("bob", UserId(7)), bob);
  // The call with the matching id returned the account there is and added one read.
  EXPECT_EQ(bob->readCount(), 3U);
  EXPECT_EQ(recorder->take(), "");
}

TEST_F(StatusTest, TheUseridIndexRefusesAnEmptyAccount) {
  EXPECT_RAISES(status->useridIs(nullptr), Vyx::RangeException,
                "null _userid parameter to mutator for Aaa::Status::userid not allowed\"");
  // The two calls refuse a null account with different messages, and neither leaves an entry
  // behind.
  EXPECT_RAISES(status->newUserid(nullptr), Vyx::RangeException, "null ValidPtr");
  EXPECT_TRUE(status->userid().empty());
  EXPECT_EQ(status->version(), 0U);
}

TEST_F(StatusTest, ASecondAccountWithTheSameIdTakesOverTheEntry) {
  auto const alias = status->newAccount("alias", UserId(7));
  status->useridIs(bob);
  auto const entry = status->vyxUserid(UserId(7));
  // The key is the account's own id, here 7 for both. The entry found earlier shows the new
  // account, so the value was replaced in place.
  status->useridIs(alias);
  EXPECT_EQ(entry->value(), alias);
  EXPECT_EQ(status->useridDel(UserId(7)), alias);
  // Leaving the index does not take the account out of the status.
  EXPECT_EQ(alias->parent(), status);
  EXPECT_EQ(recorder->take(), "onUserid(7) onUserid(7) onUserid(7)");
  EXPECT_EQ(status->version(), 3U);
}

TEST_F(StatusTest, AnEmptySessionRemovesItsPid) {
  auto const other = status->newSession(SessionId(2));
  // There is no entry for pid 1, so this neither notifies nor counts; the three changes to pid 2
  // do.
  status->pidToSessionIs(1, nullptr);
  status->pidToSessionIs(2, login);
  status->pidToSessionIs(2, other);
  EXPECT_EQ(status->pidToSession(2), other);
  status->pidToSessionIs(2, nullptr);
  EXPECT_TRUE(status->pidToSession().empty());
  EXPECT_EQ(other->parent(), status);
  EXPECT_EQ(recorder->take(), "onPidToSession(2) onPidToSession(2) onPidToSession(2)");
  EXPECT_EQ(status->version(), 3U);
}

TEST_F(StatusTest, NothingKeepsTheIndexesInStep) {
  status->accountIs("eve", UserId(8));
  // Setting a pid on the session makes no index entry, just as adding "eve" makes none under id 8.
  status->sessionIs(SessionId(2))->sessionPidIs(2);
  status->useridIs(bob);
  status->pidToSessionIs(1, login);
  status->accountDelAll();
  status->sessionDelAll();
  EXPECT_EQ(keysOf(status->userid()), "7");
  EXPECT_EQ(keysOf(status->pidToSession()), "1");
  // The index still reaches bob, though he has lost his parent.
  EXPECT_EQ(status->userid(UserId(7))->parent(), nullptr);
  EXPECT_EQ(status->nextSessionId(), SessionId(1));

  recorder->take();
  status->useridDelAll();
  status->pidToSessionDelAll();
  EXPECT_EQ(recorder->take(), "onUserid(7) onPidToSession(1)");
  // One reference each is left, held by the fixture.
  EXPECT_EQ(bob->references() + login->references(), 2U);
}

} // namespace

/*
 * Walks the entries of an attribute with the const iterators that a wrapper hands out, and checks
 * their order, their cost and how long they stay usable. A cursor is had either for the whole
 * attribute or from a given key; it then moves with ++ and offers a key and a member until it
 * turns false. The tests join the remaining keys into one string, so a single comparison covers
 * both order and extent. Several of them change or release the entity while a cursor is in use.
 */
#include "tests/genericif/Client.h"
#include "tests/support/Allocations.h"

namespace {

using namespace Aaa;
using Cursor = Vyx::GenericIf::AttributeIteratorConst;

// The cursor is taken by value, so walking to the end here leaves the caller's cursor where it
// was.
std::string keysFrom(Cursor it) {
  Log keys;
  for (; it; ++it)
    keys.add(it.key()->strRep());
  return keys.take();
}

Vyx::Ptr<Status> statusWithSessions(std::uint32_t count) {
  auto status = statusFactory("s");
  for (std::uint32_t id = 0; id < count; ++id)
    status->sessionIs(SessionId(id));
  return status;
}

TEST(Cursor, WalksInHashOrderWithoutReadingOrAllocating) {
  auto const status = statusWithSessions(8);
  Cursor it = wrap(status)->attributeIteratorConst(261);
  // A session id hashes to its own value, and the walk follows the reversed bits of the hash: 1 is
  // 001, reversed 100, so it comes fifth, while 4 is 100, reversed 001, and comes second.
  EXPECT_EQ(keysFrom(it), "0 4 2 6 1 5 3 7");
  EXPECT_EQ(show(it.key()), "SessionId 0"); // only the copy has moved
  EXPECT_EQ(status->readCount(), 0U);
  EXPECT_EQ(Vyx::unwrap<Session>(*it.member())->readCount(), 0U);

  // This moves the original cursor to its end, which the checks below need: a further step stays
  // false, and key and member are null.
  EXPECT_EQ(ALLOCATIONS(while (it)++ it), 0U);
  EXPECT_FALSE(++it);
  EXPECT_EQ(it.key(), nullptr);
  EXPECT_EQ(it.member(), nullptr);
  EXPECT_EQ(keysFrom(Cursor()), "");
}

TEST(Cursor, StartsAtAKeyOrElseAtTheEnd) {
  Wrapper const status = wrap(statusWithSessions(8));
  EXPECT_EQ(keysFrom(status->attributeIteratorKeyConst(261, wrap(SessionId(6)))), "6 1 5 3 7");
  // A key that is absent gives a finished cursor, not an exception. The same holds below for a
  // collection without entries.
  EXPECT_FALSE(status->attributeIteratorKeyConst(261, wrap(SessionId(8))));
  EXPECT_FALSE(status->attributeIteratorConst(258));

  using Vyx::TypeException;
  // A null key is refused under the name of the key parameter, and a key of the wrong type under
  // the name of the type that was passed.
  EXPECT_RAISES(status->attributeIteratorKeyConst(258, nullptr), TypeException, "name");
  EXPECT_RAISES(status->attributeIteratorKeyConst(259, nullptr), TypeException, "id");
  EXPECT_RAISES(status->attributeIteratorKeyConst(262, nullptr), TypeException, "vyx_index");
  EXPECT_RAISES(status->attributeIteratorKeyConst(261, wrap(6U)), TypeException, "U32");
  // 263 holds a single child and not a collection, so there is nothing to iterate and the
  // attribute is reported as unknown by name.
  EXPECT_RAISES(status->attributeIteratorConst(263), Vyx::UnknownAttrException, "counters");
  EXPECT_RAISES(wrap(UserId())->attributeIteratorKeyConst(2, nullptr), Vyx::UnknownAttrException,
                "value");
}

TEST(Cursor, SurvivesChangesAndTheLossOfEveryOtherReference) {
  auto status = statusWithSessions(4);
  Wrapper wrapper = wrap(status);
  Cursor it = wrapper->attributeIteratorConst(261);
  // Ids 0 to 3 are walked as 0 2 1 3, so one step puts the cursor on 2, the entry deleted next.
  EXPECT_EQ(show((++it).key()), "SessionId 2");
  status->sessionDel(SessionId(2));
  for (std::uint32_t const id : {4U, 5U, 6U}) // 4 comes before the cursor; the table grows
    status->sessionIs(SessionId(id));
  wrapper->notifierIs(nullptr);
  wrapper = nullptr;
  status = nullptr;
  // The deleted 2 is still shown because the cursor stands on it. The later additions 6 and 5 lie
  // ahead in hash order and are met; 4 lies between 0 and 2 and is missed.
  EXPECT_EQ(keysFrom(it), "2 6 1 5 3");
}

TEST(Cursor, FollowsTheQueueByIndex) {
  auto const group = hostGroupFactory("g");
  for (std::uint32_t const index : {7U, 5U, 6U})
    group->memberIs(index, HostGroupMember(server("h")));
  Wrapper const wrapper = wrap(group);
  Cursor const first = wrapper->attributeIteratorConst(259);
  Cursor last;
  last = wrapper->attributeIteratorKeyConst(259, wrap(7U));
  EXPECT_FALSE(wrapper->attributeIteratorKeyConst(259, wrap(4U)));
  // The dequeue takes index 5, the lowest, although 7 was added first. Both cursors now stand on
  // removed members and must still show them, while the walk from 5 goes on to 6 and no longer
  // meets 7.
  group->memberDeq();
  group->memberDel(7);
  EXPECT_EQ(keysFrom(first), "5 6");
  EXPECT_EQ(keysFrom(last), "7");
  EXPECT_EQ(get(last.member(), "hostname"), "String 'h'");
}

TEST(Cursor, KeysAreConstAndMembersAsConstAsTheWrapper) {
  auto const plugin = AaaPlugin::configFactory("p");
  plugin->srcIntfNameIs(L3::VrfName("v"), "eth0");
  for (bool const isConst : {false, true}) {
    Cursor const it = wrap(plugin, isConst)->attributeIteratorConst(259);
    EXPECT_EQ(show(it.key()) + show(it.member()), "VrfName 'v'String 'eth0'");
    EXPECT_TRUE(it.key()->isConst());
    EXPECT_EQ(it.member()->isConst(), isConst);
  }
}

TEST(Cursor, ReadsAnAccountsIdToStartAndForTheKey) {
  auto const status = statusFactory("s");
  auto const account = status->accountIs("al", UserId(7));
  status->useridIs(account);
  // Taken after the setup, so reads made while the account was being indexed are left out of the
  // differences.
  std::uint32_t const before = account->readCount();
  Cursor it = wrap(status)->attributeIteratorConst(259);
  EXPECT_EQ(account->readCount() - before, 1U);
  EXPECT_EQ(show(it.member()), "Account 's/al'");
  EXPECT_EQ(show(it.key()), "UserId 7");
  EXPECT_FALSE(++it);
  // One read came from starting the cursor and one from asking for the key; showing the member and
  // stepping to the end added none.
  EXPECT_EQ(account->readCount() - before, 2U);
  EXPECT_TRUE(wrap(status)->attributeIteratorKeyConst(259, wrap(UserId(7))));
  EXPECT_EQ(account->readCount() - before, 3U);
}

} // namespace

// Child records, bare and in wrappers.
#include "tests/support/Raises.h"
#include "tests/support/ScriptedPeer.h"

namespace {

using namespace Records;

TEST(ReadChild, IsMadeByItsParentAndTakesThePeersId) {
  Mirror<Aaa::Config> config("aaa");
  // The last argument of child() is the id that the peer gave the new entity. The next record can
  // already address it as 5, so the child has to be made and bound before that record is read.
  config.receive({child(3, 276, text("g"), 5), {5, 260, u32(2)}, child(3, 268, text("e"), 7)});
  EXPECT_EQ(config.heard(), "onHostgroup(g) onDefaultEnableMethodList()");
  EXPECT_EQ(config->hostgroup("g")->groupType(), Aaa::radius);
  EXPECT_EQ(config.adapter(7).vyxNotifierEntity(), config->defaultEnableMethodList().get());

  // Deleting what is not there, hostgroup "none" and attribute 266, passes without a notification.
  // The two deletions that find a child are heard.
  config.receive({{3, -276, text("none")}, {3, -266}, {3, -276, text("g")}, {3, -268}});
  EXPECT_EQ(config.heard(), "onHostgroup(g) onDefaultEnableMethodList()");
  EXPECT_TRUE(config->hostgroup().empty());
  EXPECT_FALSE(config->defaultEnableMethodList());
  EXPECT_EQ(config.sent(), List{});
}

TEST(ReadChild, OneThatIsThereIsBoundWithoutANotification) {
  auto const stale = Vyx::makePtr<Aaa::Config>("aaa");
  auto const group = stale->hostgroupIs("g");
  auto const list = stale->defaultLoginMethodListIs("l");
  Mirror<Aaa::Config> config(stale);
  std::uint32_t const version = config->version();
  std::uint32_t const reads = config->readCount();
  config.receive({child(3, 276, text("g"), 5), child(3, 266, text("l"), 7)});
  // Each of the two bindings counts as one version step although no notifiee is called.
  EXPECT_EQ(config->version(), version + 2);
  EXPECT_EQ(config->readCount(), reads + 4); // for each, the reader's lookup and the handler's
  EXPECT_EQ(config.heard(), "");
  EXPECT_EQ(config.adapter(5).vyxNotifierEntity(), group.get());
  EXPECT_EQ(config.adapter(7).vyxNotifierEntity(), list.get());
}

TEST(ReadChild, OneThatThePeerHasMadeAgainArrivesEmpty) {
  Mirror<Aaa::Config> config("aaa");
  config.receive({child(3, 276, text("g"), 5), {5, 260, u32(2)}});
  config.receive({child(3, 266, text("l"), 7), {7, 259, u32(0) + text("local")}});
  config.heard();
  // The old entity's end may be told before the new one's announcement, or after it.
  config.receive({ended(5), child(3, 276, text("g"), 9), child(3, 266, text("l"), 11), ended(7)});
  // Each name is heard twice, once for the old child's removal and once for the new child's
  // arrival. The values received for 5 and 7 are gone with the old entities.
  EXPECT_EQ(config.heard(), "onHostgroup(g) onHostgroup(g) "
                            "onDefaultLoginMethodList() onDefaultLoginMethodList()");
  EXPECT_EQ(config->hostgroup("g")->groupType(), Aaa::unknown);
  EXPECT_TRUE(config->defaultLoginMethodList()->method().empty());
  // The root and the two new children remain; the adapters of 5 and 7 must not outlive their
  // entities.
  EXPECT_EQ(config.link.demuxer().reactorCount(), 3U);
  EXPECT_EQ(config.sent(), List{});
}

TEST(ReadChild, AnAccountWithAnotherUserIdIsReplacedAndTheIndexStays) {
  auto const stale = Vyx::makePtr<Aaa::Status>("status");
  auto const old = stale->accountIs("admin", Aaa::UserId(3));
  stale->useridIs(old);
  Mirror<Aaa::Status> status(stale);
  status.receive({child(3, 258, text("admin") + u32(5), 5), {5, 260, chunk("local")}});
  // The user id is fixed when an account is made, so a different one means a new entity: one
  // notification for the removal and one for the replacement. The userid index is an attribute of
  // its own with its own records, which is why entry 3 still leads to the old account.
  EXPECT_EQ(status.heard(), "onAccount(admin) onAccount(admin)");
  EXPECT_EQ(status->account("admin")->id(), Aaa::UserId(5));
  EXPECT_EQ(status->account("admin")->authenMethod(), "local");
  EXPECT_EQ(status->userid(Aaa::UserId(3)), old);
  EXPECT_EQ(status.sent(), List{});
}

TEST(ReadChild, TheOwnerHearsOfAChildOnlyWhenItIsApplied) {
  using Vyx::MsgChannel::Mode;
  struct Case {
    Record record;
    bool applies;
    Mode mode;
  };
  Case const cases[] = {
      {child(3, 258, text("bob") + u32(7), 9), true, Mode::data},
      {child(3, 261, u32(2), 9), true, Mode::data},
      {child(3, 263, "", 9), true, Mode::data},
      {{3, -258, text("ann")}, true, Mode::idle},
      {{3, -263}, true, Mode::idle},
      {child(3, 258, text("bob") + u32(7), 9), false, Mode::idle},
      {child(3, 261, u32(2), 9), false, Mode::idle},
      {child(3, 263, "", 9), false, Mode::idle},
      // A reference tells it on either path.
      {{3, 259, u64(5)}, false, Mode::data},
      {{3, 262, u32(100) + u64(7)}, false, Mode::data},
  };
  // A fresh status for each row holds account "ann" as 5 and session 1 as 7, so that the deletions
  // find something and the references can be resolved.
  for (auto const& [record, applies, mode] : cases) {
    Mirror<Aaa::Status> status("status");
    status.receive({child(3, 258, text("ann") + u32(42), 5), child(3, 261, u32(1), 7)});
    Vyx::MsgChannel::Constrainer::VyxEntry* const owner = status.adapter(3).owner();
    // The child records of the setup have already moved the owner to data, which would hide the
    // effect of the record under test.
    owner->modeIs(Mode::idle);
    // receive() applies the record as the peer's. present() merely reads it, as a record from our
    // own stream, and answers into the log it is given.
    if (applies)
      status.receive({record});
    else
      status.present(
          record, status.link.demuxer().out(Vyx::frameworkKey())->reverseLog(Vyx::frameworkKey()));
    EXPECT_EQ(owner->mode(), mode) << record << (applies ? " applied" : " read");
  }
}

TEST(ReadChild, ANotifieesNameInUseExceptionDoesNotCostTheChild) {
  Mirror<Aaa::Config> config("aaa");
  config.recorder->rethrows = true;
  config.recorder->reaction = [] { Vyx::throwNameInUseException("elsewhere"); };
  EXPECT_THROW(config.receive({child(3, 276, text("g"), 5), {5, 260, u32(2)}}),
               Vyx::NameInUseException);
  // The exception cut the first call short after the child was made, before the record for 5 was
  // applied. This call adds no record and lets the remaining one be read.
  config.receive({});
  ASSERT_TRUE(config->hostgroup("g"));
  EXPECT_EQ(config->hostgroup("g")->groupType(), Aaa::radius);
}

// Gives the two's complement form in which a wrapper holds a deletion's id: -258 becomes
// 4294967038, or 0xfffffefe.
Items negative(std::int32_t id) { return u32(static_cast<std::uint32_t>(id)); }

TEST(ReadWrapper, FindsTheChildRecordInside) {
  // A wrapper starts with two 16-bit offsets from the start of its payload: the end of the id
  // list, which begins at 4, and the end of the key. Three ids end at 4 + 3 * 4 = 16. In the
  // second record the word ends at 12, "ann" with its length at 19, the number at 23 and the
  // padding at 26, where the child's id begins. A key end of 0 means that the id follows the key
  // directly.
  Items const word = u32(0xdead);
  Mirror<Aaa::Status> status("status");
  status.receive({
      // An id of another kind of attribute is passed over, and so is all that follows a hit.
      {3, 144, u16(16) + u16(0) + u32(259) + u32(261) + u32(258) + word + u32(1) + u64(5)},
      {3, 144, u16(8) + u16(26) + u32(258) + word + text("ann") + u32(42) + "pad" + u64(7)},
      {3, 144, u16(8) + u16(12) + u32(263) + word + u64(9)},
  });
  EXPECT_EQ(status.adapter(5).vyxNotifierEntity(), status->session(Aaa::SessionId(1)).get());
  EXPECT_EQ(status.adapter(7).vyxNotifierEntity(), status->account("ann").get());
  EXPECT_EQ(status.adapter(9).vyxNotifierEntity(), status->counters().get());

  // A deletion has no word, and no use for the key end.
  Record const deletion = {3, -144, u16(8) + u16(0xffff) + negative(-258) + text("ann")};
  // On our own stream the deletion is answered with the account that is still there, under its
  // known id 7. When the peer sends the same record, it is applied.
  status.present(deletion);
  EXPECT_EQ(status.sent(), List{child(3, 258, text("ann") + u32(42), 7)});
  status.receive({deletion});
  EXPECT_FALSE(status->account("ann"));
}

TEST(ReadWrapper, ItsOffsetsMustLieInTheRestOfThePayload) {
  Mirror<Aaa::Session> session(Aaa::SessionId(1));
  auto const wrapped = [](std::uint16_t scanEnd, std::uint16_t keyEnd) {
    return List{{3, 144, u16(scanEnd) + u16(keyEnd) + u32(272) + u32(0) + text("p") + u64(5)}};
  };
  // The list starts at 4, so 3 is too low, 5 cuts an id in two, and 26 is beyond the 25 bytes of
  // the payload: 4 for the offsets, 4 for the id, 4 for the word, 5 for the key and 8 for the
  // child's id.
  for (std::uint16_t const scanEnd : std::array<std::uint16_t, 4>{3, 5, 26, 0xffff})
    EXPECT_RAISES(session.receive(wrapped(scanEnd, 0)), Vyx::AttrLogRecordException,
                  "scan end lies outside the wrapper's payload");
  // The key ends at 17, so 16 would lie inside it.
  for (std::uint16_t const keyEnd : std::array<std::uint16_t, 3>{16, 26, 0xffff})
    EXPECT_RAISES(session.receive(wrapped(8, keyEnd)), Vyx::AttrLogRecordException,
                  "key end lies outside the wrapper's payload");
  EXPECT_EQ(session.heard(), "");
  session.receive(wrapped(8, 17));
  EXPECT_EQ(session.heard(), "onProperty(p)");
}

} // namespace

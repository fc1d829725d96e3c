// A peer that sends what it should not, or what has been overtaken.
#include "tests/support/Allocations.h"
#include "tests/support/Comparison.h"
#include "tests/support/Raises.h"
#include "tests/support/ScriptedPeer.h"

#include <cmath>

namespace {

using namespace Records;

/// Three mirrored roots, the last of them read-only, with a few children, and a request that has no
/// answer yet.
struct Replicas : ScriptedPeer {
  // Entity ids as the peer assigns them. They appear in hexadecimal in the expected messages, such
  // as 0xb for `session`.
  enum Id : std::uint64_t {
    status = 3,
    config = 5,
    plugin = 7,
    account = 9,
    session = 11,
    list = 13
  };
  // An id that the constructor does not announce. 101 is the 0x65 of the messages.
  static constexpr std::uint64_t fresh = 101;
  // The number of the request left open by `mirror` in the constructor. Three roots are granted
  // before it, so a change to those calls has to be matched here.
  static constexpr std::uint32_t openRequest = 4;

  Replicas() {
    grant(statusRoot, status);
    grant(configRoot, config);
    grant(pluginRoot, plugin, false);
    link.mirror("open", Vyx::makePtr<Aaa::Counters>());
    // The order matters: an id has to be announced by a `child` record before another record may
    // refer to it. The session thus comes before its user, and before the reference to it in the
    // status.
    receive({child(status, 258, text("ann") + u32(42), account),
             child(status, 261, u32(1), session),
             child(config, 266, text("login"), list),
             {session, 259, u64(account)},
             {status, 262, u32(100) + u64(session)}});
    // Empties the list of sent records, so that a test sees just what its own input provokes.
    sent();
  }

  std::string differenceFrom(Replicas const& other) const {
    // The counters catch what a comparison of attributes can miss, such as a reactor left
    // registered by a record that was refused halfway.
    bool const sameCounts = statusRoot->version() == other.statusRoot->version() &&
                            configRoot->version() == other.configRoot->version() &&
                            link.demuxer().reactorCount() == other.link.demuxer().reactorCount() &&
                            flowIns() == other.flowIns();
    return difference(statusRoot, other.statusRoot) + difference(configRoot, other.configRoot) +
           difference(pluginRoot, other.pluginRoot) + (sameCounts ? "" : "counts");
  }

  Vyx::Ptr<Aaa::Status> statusRoot = Vyx::makePtr<Aaa::Status>("status");
  Vyx::Ptr<Aaa::Config> configRoot = Vyx::makePtr<Aaa::Config>("config");
  Vyx::Ptr<AaaPlugin::Config> pluginRoot = Vyx::makePtr<AaaPlugin::Config>("radius");
};

// `text` is the whole message expected, so a record refused for a different reason fails the test.
struct Refused {
  Record record;
  char const* text;
};

std::vector<Refused> refusedRecords() {
  using enum Replicas::Id;
  // `using enum` brings in the enumerators but not this static member, hence the local name.
  constexpr std::uint64_t fresh = Replicas::fresh;
  char const* const tooShort = "payload is too short for its items";
  char const* const unannounced = "entity id 0x65 was never announced";
  char const* const timeout = "Timeout::value < 1.0 or > 1000.0 not allowed";
  char const* const index =
      "MethodIndex::value < MethodIndex::min or > MethodIndex::max not allowed";
  // The groups run from the payload outwards: too few bytes, values outside their range, unknown
  // attribute ids, entity ids that may not be used, orphans, and answers to requests. For instance
  // attribute 280 takes four bytes, so `u16(1)` falls two short, while `u32(64)` is complete but
  // one above the limit of 63. The records assume the state that `Replicas` sets up, and one that
  // became valid there would no longer be refused.
  return {
      {{config, 280, u16(1)}, tooShort},
      {{plugin, 259, text("red") + u32(0xffffffff) + "eth"}, tooShort},
      {{status, 258, text("ann") + u32(43)}, tooShort},
      {{config, 266, text("other") + u32(0)}, tooShort},
      {{status, 137, u32(258) + u32(0)}, tooShort},
      {{0, 1, u32(1) + text("path")}, tooShort},

      {{config, 280, u32(64)}, "Config::dscpValue < 0 or > 63 not allowed"},
      {{config, 264, u8(2)}, "flag is neither 0 nor 1"},
      {{list, 259, u32(9) + text("local")}, index},
      {{list, -259, u32(9)}, index},
      {{plugin, 260, real(0.999)}, timeout},
      {{plugin, 260, real(1000.001)}, timeout},
      {{plugin, 260, real(NAN)}, timeout},
      {{plugin, 259, text(std::string(101, 'v')) + text("eth0")},
       "VrfName::bytes > 100 not allowed"},
      {syncMode(status, 3), "SyncMode"},
      {marker(status, 258, 3), "AttrTransactionType"},

      {{session, 258, u32(2)}, "no attribute takes a record with id 258"},
      {{config, -280}, "no attribute takes a record with id -280"},
      {{config, INT32_MIN}, "no attribute takes a record with id -2147483648"},
      {{status, 144, u16(4) + u16(0) + u32(0)}, "no attribute takes a record with id 144"},
      {{account, 144, u16(8) + u16(0) + u32(260) + u32(0)},
       "no attribute takes a record with id 144"},
      {{0, 99}, "the link takes no record with id 99"},

      {{fresh, 258, u32(1)}, unannounced},
      {{session, 259, u64(fresh)}, unannounced},
      {{status, 262, u32(100) + u64(fresh)}, unannounced},
      {ended(fresh), unannounced},
      {{0, 7, u64(fresh) + u32(258)}, unannounced},
      {{0, 7, u64(plugin) + u32(258)}, "entity id 0x7 is read-only at this end and sends nothing"},
      {{session, 259, u64(session)}, "Entity is the wrong type"},
      {{status, 259, u64(0)},
       "null _userid parameter to mutator for Aaa::Status::userid not allowed\""},
      {child(status, 261, u32(1), account), "entity id 0x9 belongs to another entity"},
      {child(config, 266, text("other"), config), "entity id 0x5 belongs to another entity"},
      {child(status, 261, u32(1), 0), "entity id 0x0 cannot be announced"},
      {child(status, 261, u32(1), 1), "entity id 0x1 cannot be announced"},
      {child(status, 261, u32(2), Replicas::ownIds + 3),
       "entity id 0x8000000000000003 cannot be announced"},
      {ended(Replicas::ownIds + 3), "entity id 0x8000000000000003 is not the peer's to end"},

      {orphan("Aaa::Session", u32(2), session), "entity id 0xb cannot be announced"},
      {orphan("Aaa::Nothing", "", fresh), "orphan record names no entity type"},
      {orphan("Aaa::HostSpec", "", fresh), "orphan record names no entity type"},
      {orphan("Aaa::Session", u32(2) + u32(2), fresh), "orphan record lacks a section"},
      {{1, 258}, "entity id 0x1 takes only orphan records"},

      {{0, 2, u32(1) + u64(fresh) + u8(1)}, "answer to no open request"},
      {{0, 2, u32(Replicas::openRequest) + u64(status) + u8(1)},
       "entity id 0x3 cannot be announced"},
      {{0, 3, u32(Replicas::openRequest) + u8(9)}, "refusal gives an unknown reason"},
  };
}

TEST(BadInput, ARefusedRecordChangesNothingAndTheLinkGoesOn) {
  // A valid answer to the open request, sent in the same batch behind each bad record to show
  // whether the link can continue.
  Record const next = {0, 2, u32(Replicas::openRequest) + u64(Replicas::fresh) + u8(1)};
  for (auto const& [record, text] : refusedRecords()) {
    SCOPED_TRACE(testing::Message() << record);
    // Built anew for every record, so the outcome of one case cannot influence the next.
    Replicas replicas;
    EXPECT_EQ(raised<Vyx::Exception>([&, &bad = record] { replicas.receive({bad, next}); }), text);
    // Compared with an untouched `Replicas`, whose reactor count has to match too. So `next` has
    // not been applied either: the exception ended the batch at the bad record.
    EXPECT_EQ(replicas.differenceFrom(Replicas()), "");
    EXPECT_EQ(replicas.sent(), List{});
    replicas.receive({{Replicas::config, 280, u32(63)}});
    // The six ids of `Replicas::Id` and `fresh` make seven. The answer that waited behind the
    // refused record has thus been taken in with this later input, without being sent again.
    EXPECT_EQ(replicas.link.demuxer().reactorCount(), 7U);
    EXPECT_EQ(replicas.configRoot->dscpValue(), 63U);
  }
}

TEST(BadInput, AnIncompleteRecordWaitsAndItsLengthIsNotAllocated) {
  Mirror<Aaa::Config> config("aaa");
  // 28 bytes of framing and 4 for the length of the chunk leave 131040 characters, which brings
  // the record to exactly 131072 bytes.
  std::string const shell(131072 - 28 - 4, 's');
  std::vector<std::byte> const largest = encode({{3, 274, chunk(shell)}});
  std::vector<std::byte> const boast = encode({{3, 259, chunk("a", 0x7fffffff)}});
  // Just the input is measured; the two records are encoded beforehand, as the large one alone
  // would exceed the bound.
  HeapUse const use = heapUseOf([&] {
    config.link.input(boast);
    config.link.input(std::span(largest).first(30));
  });
  // Memory may follow the bytes that have arrived, but not a length that is claimed. One claim
  // here is 0x7fffffff, and of the 131072 bytes of the other record 30 have come.
  EXPECT_LT(use.bytes, 1000U);
  // Starts after the 30 bytes already given and stops one short of the end, since 30 + (size - 31)
  // = size - 1. Nothing may be applied until the last byte arrives.
  config.link.input(std::span(largest).subspan(30, largest.size() - 31));
  EXPECT_EQ(config.heard(), "");
  config.link.input(std::span(largest).last(1));
  EXPECT_EQ(config->shell(), shell);
}

TEST(BadInput, TheLargestRecordIsAppliedAndOneByteMoreClosesTheLink) {
  // Whole, a record is read where it arrives; split, once the buffer holds all of it.
  for (std::size_t const split : {0U, 30U})
    for (std::size_t const size : {131072U, 131073U}) {
      SCOPED_TRACE(testing::Message() << size << " bytes, split after " << split);
      Mirror<Aaa::Config> config("aaa");
      // The text is sized so that the encoded record has exactly `size` bytes: 131040 characters
      // for the limit, 131041 for one byte more.
      std::string const shell(size - 28 - 4, 's');
      std::vector<std::byte> const bytes = encode({{3, 274, chunk(shell)}});
      ASSERT_EQ(bytes.size(), size);
      auto const deliver = [&] {
        // With a split of 0 this is an empty input, which has to be harmless, and the next call
        // delivers the record whole.
        config.link.input(std::span(bytes).first(split));
        config.link.input(std::span(bytes).subspan(split));
      };
      if (size == 131072) {
        deliver();
        EXPECT_EQ(config->shell(), shell);
        EXPECT_FALSE(config.link.closed());
      } else {
        // The oversized record has to be refused with the same message for both splits, before any
        // part of it is applied.
        EXPECT_RAISES(deliver(), Vyx::AttrLogFramingException,
                      "record is longer than 131072 bytes");
        EXPECT_EQ(config.heard(), "");
        EXPECT_TRUE(config.link.closed());
      }
    }
}

TEST(BadInput, BrokenFramingClosesTheLink) {
  // Offsets within the second record and the message that a changed byte there causes. The first
  // spoils the length, the other two hit tokens around the payload.
  std::pair<std::size_t, char const*> const damages[] = {
      {1, "record is longer than 131072 bytes"},
      {26, "record is not framed by its tokens"},
      {31, "record is not framed by its tokens"},
  };
  for (auto const& damage : damages) {
    Mirror<Aaa::Config> config("aaa");
    std::vector<std::byte> bytes = encode({{3, 280, u32(1)}, {3, 280, u32(2)}, {3, 280, u32(3)}});
    // A record with a four-byte payload takes 28 + 4 = 32 bytes, so the second one starts at 32.
    bytes[32 + damage.first] = std::byte{2};
    config.receive({syncMode(3, 1)});
    EXPECT_RAISES(config.link.input(bytes), Vyx::AttrLogFramingException, damage.second);
    // The intact first record was applied before the damage was met. The third is lost although it
    // is whole, since after broken framing its start cannot be relied on.
    EXPECT_EQ(config->dscpValue(), 1U);
    EXPECT_TRUE(config.link.closed());
    // The sync mode had been received before, but a closed link does not count as synced.
    EXPECT_FALSE(config.link.synced("3"));
    EXPECT_RAISES(config.receive({}), Vyx::LinkClosedException, "the link is closed");
    EXPECT_RAISES(config.link.mirror("again", config.entity), Vyx::LinkClosedException,
                  "the link is closed");
    EXPECT_RAISES(
        config.link.publish("again", config.entity, Vyx::NboAttrLog::Link::Access::readOnly),
        Vyx::LinkClosedException, "the link is closed");
    // A change at this end still works on the entity itself; it just has no link left to go out
    // on.
    config->dscpValueIs(4);
    EXPECT_EQ(config.sent(), List{});
  }
}

TEST(BadInput, AMirrorWhoseRootThePeerHasEndedIsNotSynced) {
  Mirror<Aaa::Config> config("aaa");
  // The sync record comes first, so it is the end of the root that makes the answer false.
  config.receive({syncMode(3, 1), ended(3)});
  EXPECT_FALSE(config.link.synced("3"));
}

TEST(LateRecord, IsDroppedWithAllThatItAnnounces) {
  Mirror<Aaa::Status> status("status");
  // Created and deleted at this end, so that records which the peer addressed to the session
  // before hearing of its end become late ones.
  status->sessionIs(Aaa::SessionId(1));
  status->sessionDel(Aaa::SessionId(1));
  status.sent();
  status.heard();
  // The id that this end gave the session. Ids of this end are counted from `ownIds`, apart from
  // the peer's low numbers.
  std::uint64_t const gone = ScriptedPeer::ownIds + 3;
  // Entity 5 is announced by a record to the deleted session, so it is dropped with it. The
  // records for 5 must then pass without a complaint that 5 was not announced.
  status.receive({{gone, 267, u32(1)},
                  commitMarker(gone, 272),
                  child(gone, 272, text("p"), 5),
                  {5, 258, text("k") + chunk("v")},
                  ended(5),
                  child(3, 261, u32(1), gone)});
  EXPECT_EQ(status.heard(), "");
  EXPECT_EQ(status.sent(), List{});

  // The peer's copy may live on, so it is asked to name that again.
  status.receive({{3, 262, u32(100) + u64(gone)}});
  EXPECT_EQ(status.heard(), "");
  EXPECT_EQ(status.sent(), (List{{0, 7, u64(3) + u32(262)}}));
}

/// A status with one account, published read-only, which the scripted peer has mounted.
struct ReadOnlyPeer : testing::Test, ScriptedPeer {
  // Ids given out by this end rise by two in order of announcement: the status, then its account.
  static constexpr std::uint64_t root = ownIds + 3;
  static constexpr std::uint64_t ann = ownIds + 5;

  ReadOnlyPeer() {
    // The members below are initialised before this body runs, so the account is already in the
    // status when it is published.
    link.publish("status", status, Link::Access::readOnly);
    receive({{0, 1, u32(1) + text("status") + text("Aaa::Status")}});
    sent();
  }

  Vyx::Ptr<Aaa::Status> status = Vyx::makePtr<Aaa::Status>("status");
  Vyx::Ptr<Aaa::Account> account = status->accountIs("ann", Aaa::UserId(42));
};

TEST_F(ReadOnlyPeer, IsRefusedEveryKindOfRecord) {
  std::uint32_t const version = status->version();
  // Covers a plain set, a deletion, a new child, both markers, a sync mode and a ranged deletion,
  // each in a batch of its own so that one refusal cannot hide the next.
  for (Record const& each : List{{root, 260, u32(9)},
                                 {root, -258, text("ann")},
                                 child(root, 261, u32(1), 3),
                                 beginMarker(root, 258),
                                 commitMarker(root, 258),
                                 syncMode(root, 2),
                                 {root, -144, u16(8) + u16(0) + u32(0U - 258) + text("ann")}})
    EXPECT_RAISES(receive({each}), Vyx::InternalException,
                  "write-update from readonly proxy: status peerName: script");
  // The refusal extends to entities below the published root, and the message then gives the path
  // of the child.
  EXPECT_RAISES(receive({{ann, 260, chunk("none")}}), Vyx::InternalException,
                "write-update from readonly proxy: status/ann peerName: script");
  EXPECT_RAISES(receive({orphan("Aaa::Session", u32(1), 3)}), Vyx::InternalException,
                "orphan from readonly proxy, peerName: script");
  // An unchanged version shows that none of the refused records touched the status.
  EXPECT_EQ(status->version(), version);

  // Read-only restricts the peer: a change made at this end is still sent to it.
  account->authenMethodIs("local");
  EXPECT_EQ(sent(), (List{{ann, 260, chunk("local")}}));
}

TEST_F(ReadOnlyPeer, GainsNothingByNamingAChildFromAWritableRoot) {
  std::uint64_t const session = ownIds + 7;
  std::uint64_t const annAsOrphan = ownIds + 9;
  // The second root is writable, and its attribute 259 can refer to an account, which gives the
  // peer a way to name one that belongs to the read-only root.
  link.publish("session", Vyx::makePtr<Aaa::Session>(Aaa::SessionId(1)), Link::Access::readWrite);
  receive({{0, 1, u32(2) + text("session") + text("Aaa::Session")}});
  sent();
  // Points the writable session at the account, then sends link record 4 with 1, the number under
  // which the status was mounted. After that the account goes by a new id.
  receive({{session, 259, u64(ann)}, {0, 4, u32(1)}});
  sent();
  // Makes sure that the new id stands for the very same account. Otherwise the refusal below would
  // prove nothing about it.
  ASSERT_EQ(adapter(annAsOrphan).vyxNotifierEntity(), account.get());
  EXPECT_THROW(receive({{annAsOrphan, 260, chunk("none")}}), Vyx::InternalException);
  EXPECT_EQ(account->authenMethod(), "");
}

} // namespace

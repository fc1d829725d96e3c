/*
 * Writes records to an output buffer, compares their bytes and reads them back. A record has 27
 * bytes before its payload and one after it, and the expected sizes rest on that sum of 28.
 * Written bytes wait in the buffer until consume takes them off the front, and the receiving
 * buffer cuts what arrives into whole records again.
 */
#include "tests/support/Allocations.h"
#include "tests/support/Bytes.h"
#include "tests/support/Raises.h"

#include <Vyx.h>

#include <random>

namespace {

using namespace std::literals;
using namespace Vyx::NboAttrLog;
using Vyx::AttrLogRecordException;
using Vyx::EntityId;
using Vyx::makePtr;
using Vyx::String8;

constexpr MsgHeader someHeader{EntityId(3), 258};

enum Colour { red };
// True if `out << item` compiles for a T. The assertion below keeps out an enumeration, which
// could otherwise turn into an int unnoticed.
template <class T> constexpr bool isItem = requires(Vyx::Ptr<Out> out, T item) { out << item; };
static_assert(isItem<double> && !isItem<Colour>);

TEST(Stream, ItemsAreInNetworkOrderAndReadBack) {
  auto const out = makePtr<Out>();
  out << true << std::uint8_t{0xfe} << std::uint16_t{0x0102} << 0x03040506U << -2 << 1.5
      << String8("a\0"sv) << String8() << EntityId(0x0708090a0b0c0d0e);
  // A text is its length in four bytes and then its bytes: "a\0" gives 00000002 6100, and the
  // empty text just 00000000.
  char const* const expected =
      "01 fe 0102 03040506 fffffffe 3ff8000000000000 00000002 6100 00000000 0708090a0b0c0d0e";
  EXPECT_BYTES(out->pending(), expected);

  auto bytes = fromHex(expected);
  In in(bytes);
  EXPECT_TRUE(in.nextbool());
  EXPECT_EQ(in.nextU8(), 0xfe);
  EXPECT_EQ(in.nextU16(), 0x0102);
  EXPECT_EQ(in.nextU32(), 0x03040506U);
  EXPECT_EQ(in.nextint(), -2);
  EXPECT_EQ(in.nextSeconds(), 1.5);
  EXPECT_EQ(in.nextString(), "a\0"sv);
  EXPECT_EQ(in.nextString(), "");
  EXPECT_EQ(in.peekEntityId().value(), 0x0708090a0b0c0d0eU);
  EXPECT_EQ(in.nextEntityId().value(), 0x0708090a0b0c0d0eU);
  EXPECT_EQ(in.unread(), 0U);
}

TEST(Stream, NoReadGoesBeyondThePayloadOrTrustsALength) {
  char const* const tooShort = "payload is too short for its items";
  // Five bytes are too few for a double or an entity id, which take eight. Read as a length,
  // 7fff0000 claims about 2 GB where one byte follows, so it must be refused before memory is
  // taken for it. Once those four bytes are read, 02 is left for the flag, and then nothing.
  auto bytes = fromHex("7fff0000 02");
  In in(bytes);
  EXPECT_RAISES(in.nextSeconds(), AttrLogRecordException, tooShort);
  EXPECT_RAISES(in.overwriteEntityId(EntityId(1)), AttrLogRecordException, tooShort);
  HeapUse const use =
      heapUseOf([&] { EXPECT_RAISES(in.nextString(), AttrLogRecordException, tooShort); });
  EXPECT_LT(use.bytes, 10'000U);
  EXPECT_RAISES(in.nextChunk(), AttrLogRecordException, tooShort);
  EXPECT_RAISES(in.nextbool(), Vyx::RangeException, "flag is neither 0 nor 1");
  EXPECT_RAISES(in.nextU8(), AttrLogRecordException, tooShort);
}

TEST(Stream, ATextTravelsInChunks) {
  auto const out = makePtr<Out>();
  auto position = String8("abcde").begin();
  for (char const* expected : {"80000002 616263", "00000000 6465", ""}) {
    // Seven bytes of room leave three for the text after the four-byte chunk header. In 80000002
    // the top bit marks the first chunk and the rest counts 2 bytes still to come. The position
    // moves on with each call.
    out->addChunk(someHeader, nullptr, position, 7);
    std::span<std::byte const> const record = out->pending();
    // Strips what surrounds the payload: 27 bytes in front and one behind.
    EXPECT_BYTES(record.subspan(27, record.size() - 28), expected);
    out->consume(record.size());
  }

  auto bytes = fromHex("80000002 616263");
  In in(bytes);
  Chunk const chunk = in.nextChunk();
  EXPECT_TRUE(chunk.first);
  EXPECT_EQ(chunk.missing, 2U);
  EXPECT_EQ(chunk.bytes, "abc");
  EXPECT_TRUE(in.nextChunk().isWholeText()) << "nothing at all is the empty text";
}

TEST(Stream, ARecordShowsWholeOrNotAtAll) {
  auto const out = makePtr<Out>();
  out->nextHeaderIs(someHeader);
  // This record is never completed, so it does not show among the pending bytes, and the next
  // record replaces it.
  out << TransactToken::begin << String8("never finished");
  EXPECT_TRUE(out->pending().empty());

  MsgHeader const header{EntityId(0x0102030405060709), -280, 0, 4, 151};
  writeRecord(out, header, 63U);
  EXPECT_BYTES(out->pending(),
               "00000004 0102030405060709 fffffee8 00 00000004 00000097 00 01 0000003f 03");
  EXPECT_EQ(Wire::loadHeader(out->pending().data() + 4), header);
}

TEST(Stream, ARecordMayOutgrowTheBufferButNotTheMaximum) {
  auto const out = makePtr<Out>(0U);
  // 131,040 bytes of text, 4 of length and 28 around them make exactly 131,072.
  writeRecord(out, someHeader, String8(std::string(131'040, 'x')));
  EXPECT_EQ(out->pending().size(), 131'072U);
  EXPECT_RAISES(writeRecord(out, someHeader, String8(std::string(131'041, 'x'))),
                AttrLogRecordException, "record is longer than 131072 bytes");
  writeRecord(out, someHeader);
  EXPECT_EQ(out->pending().size(), 131'100U);
}

TEST(Stream, RoomIsWhatTheWaitingBytesLeave) {
  EXPECT_EQ(Out(1).availableSpace(), 65'536U);
  EXPECT_RAISES(Out(0x40000001), Vyx::RangeException, "buffer larger than 1 GiB not allowed");

  auto const out = makePtr<Out>(65'536U + 28);
  writeRecord(out, someHeader, String8(std::string(32'736, '-'))); // 32,768 bytes
  writeRecord(out, someHeader);
  EXPECT_TRUE(out->hasSufficientBuffer());
  // Of 65,564 bytes, 32,796 were waiting and 32,768 free; this record brings the free ones down to
  // 32,740, which no longer suffices.
  writeRecord(out, someHeader);
  EXPECT_FALSE(out->hasSufficientBuffer());
  EXPECT_RAISES(out->consume(32'825), Vyx::RangeException,
                "more bytes were sent than were waiting");
  // Leaves 26 of the 32,824 bytes waiting, and 65,564 - 26 = 65,538.
  out->consume(32'798);
  EXPECT_EQ(out->availableSpace(), 65'538U);
  out->readyIs(false);
  EXPECT_EQ(out->availableSpace(), 0U);
}

TEST(Stream, TheBufferKeepsItsBytesThroughBurstsAndPartialSends) {
  std::mt19937 random(1);
  auto const out = makePtr<Out>(0U);
  auto const single = makePtr<Out>();
  std::string expected;
  auto const text = [](std::span<std::byte const> bytes) {
    return std::string_view(reinterpret_cast<char const*>(bytes.data()), bytes.size());
  };
  for (int step = 0; step < 300; ++step) {
    for (auto records = 1 + random() % (step % 50 == 0 ? 100 : 3); records != 0; --records) {
      String8 const payload = std::string(random() % 20'000, static_cast<char>(random()));
      writeRecord(out, someHeader, payload);
      writeRecord(single, someHeader, payload);
      expected += text(single->pending());
      single->consume(single->pending().size());
    }
    ASSERT_TRUE(text(out->pending()) == expected) << step;
    std::size_t const sent = step % 40 == 39 ? expected.size() : random() % expected.size();
    out->consume(sent);
    expected.erase(0, sent);
  }
}

TEST(Stream, TheReceiverCutsTheSameRecordsHoweverTheBytesArrive) {
  auto const out = makePtr<Out>();
  // The three records take 32, 35 and 28 bytes, so they end at 32, 67 and 95.
  writeRecord(out, MsgHeader{EntityId(5), 280}, 63U);
  writeRecord(out, someHeader, String8("two"));
  writeRecord(out, MsgHeader{EntityId(7), -259});
  std::vector<std::byte> const bytes(out->pending().begin(), out->pending().end());
  // Where each input ends: whole records, cuts inside a header and a payload, and one at a time.
  std::vector<std::vector<std::size_t>> splits = {
      {bytes.size()}, {32, bytes.size()}, {10, 40, 61, bytes.size()}, {33, 70, bytes.size()}, {}};
  for (std::size_t end = 1; end <= bytes.size(); ++end)
    splits.back().push_back(end);
  for (auto const& ends : splits) {
    RecordBuffer buffer;
    std::string cut;
    auto const note = [&](std::optional<RecordBuffer::Record> const& record) {
      if (!record)
        return false;
      cut += std::to_string(record->header.entityId.value()) + " " +
             std::to_string(record->header.attributeId) + " " + toHex(record->payload) + "|";
      if (!record->payload.empty())
        record->payload.front() = std::byte{0xff}; // the reader's copy, not the arrived bytes
      return true;
    };
    std::size_t start = 0;
    for (std::size_t const end : ends) {
      auto const arrived = std::span(bytes).subspan(start, end - start);
      // One input may complete several records, so it is added once and the buffer is then asked
      // until it has no more.
      for (bool more = note(buffer.appendAndNext(arrived)); more; more = note(buffer.next())) {
      }
      start = end;
    }
    EXPECT_EQ(cut, "5 280 0000003f|3 258 0000000374776f|7 -259 |") << ends.size();
    EXPECT_TRUE(buffer.empty());
  }
  EXPECT_EQ(toHex(bytes), toHex(out->pending()));
}

TEST(Stream, ASteadyFlowAllocatesNothing) {
  auto const out = makePtr<Out>();
  auto const flow = [&] {
    for (std::uint32_t number = 0; number < 50'000; ++number) {
      writeRecord(out, someHeader, number);
      // One byte always stays behind, so the buffer is never empty and must win back the room of
      // sent bytes while 1.6 MB pass through it.
      out->consume(out->pending().size() - 1);
    }
  };
  EXPECT_EQ(ALLOCATIONS(flow()), 0U);
}

} // namespace

// Records as docs/wire-format.md describes them. Shares no code with the library.
//
//   using namespace Records;
//   EXPECT_EQ(decode(link.output()), (List{{3, -259, u32(1)}, fixed(3, 280, u32(17))}));
//   link.input(encode({{3, 274, chunk("/bin/sh")}}));
#pragma once

#include "tests/support/Bytes.h"

#include <bit>
#include <cstdint>
#include <ostream>
#include <stdexcept>

namespace Records {

/// Encoded items, to be joined with `+`.
using Items = std::string;

// Fills from the last byte backwards, so the lowest byte ends up last: 0x1234 in 4 bytes gives 00
// 00 12 34. Bits beyond `size` bytes are dropped.
inline Items bigEndian(std::uint64_t number, std::size_t size) {
  Items bytes(size, '\0');
  for (; size != 0; number >>= 8)
    bytes[--size] = static_cast<char>(number);
  return bytes;
}
inline Items u8(std::uint8_t number) { return bigEndian(number, 1); }
inline Items u16(std::uint16_t number) { return bigEndian(number, 2); }
inline Items u32(std::uint32_t number) { return bigEndian(number, 4); }
inline Items u64(std::uint64_t number) { return bigEndian(number, 8); }
inline Items real(double number) { return u64(std::bit_cast<std::uint64_t>(number)); }
inline Items text(std::string const& bytes) { return bigEndian(bytes.size(), 4) + bytes; }
/// The first piece of a text that is not empty, with the number of bytes still to come.
inline Items chunk(std::string const& bytes, std::uint32_t missing = 0) {
  // The top bit marks the first piece and the other 31 bits hold `missing`, which must therefore
  // stay below 0x80000000. `chunk("ab", 3)` gives 80 00 00 03 61 62; `laterChunk` leaves the bit
  // clear.
  return u32(0x80000000 | missing) + bytes;
}
inline Items laterChunk(std::string const& bytes, std::uint32_t missing = 0) {
  return u32(missing) + bytes;
}

// The defaults describe a record of variable size. `payload` excludes the two token bytes that
// `encode` puts around it, and equality covers every header field, so a test that compares records
// checks the headers too.
struct Record {
  std::uint64_t entity = 0;
  std::int32_t attribute = 0;
  Items payload = {};
  std::uint8_t variableSize = 1;
  std::uint32_t fixedSize = 0;
  std::uint32_t role = 0;
  std::uint8_t reserved = 0;

  bool operator==(Record const&) const = default;
};
using List = std::vector<Record>;

/// A record whose header gives the size of its payload.
inline Record fixed(std::uint64_t entity, std::int32_t attribute, Items const& payload = {}) {
  // The size goes into `fixedSize` as well as into the length that `encode` writes: a `u32`
  // payload gives 4 in both.
  return {entity, attribute, payload, 0, static_cast<std::uint32_t>(payload.size())};
}
inline Record child(std::uint64_t parent, std::int32_t attribute, Items const& arguments,
                    std::uint64_t id) {
  // The child's id follows its constructor arguments in the payload; the header's entity is the
  // parent.
  return {parent, attribute, arguments + u64(id), 1, 0, 151};
}
inline Record orphan(std::string const& type, Items const& arguments, std::uint64_t id) {
  return {1, 136, u8(1) + text(type) + u8(3) + arguments + u8(4) + u64(id)};
}
inline Record syncMode(std::uint64_t entity, std::uint32_t mode) {
  return fixed(entity, 135, u32(mode));
}
inline Record marker(std::uint64_t entity, std::uint32_t attribute, std::uint32_t type) {
  // The header carries 137; the attribute that the marker is about travels in the payload,
  // followed by the type: 0 begins, 1 aborts, 2 commits.
  return {entity, 137, u32(attribute) + u32(type) + u32(0)};
}
inline Record beginMarker(std::uint64_t entity, std::uint32_t id) { return marker(entity, id, 0); }
inline Record abortMarker(std::uint64_t entity, std::uint32_t id) { return marker(entity, id, 1); }
inline Record commitMarker(std::uint64_t entity, std::uint32_t id) { return marker(entity, id, 2); }
inline Record ended(std::uint64_t entity) { return {0, 6, u64(entity)}; }
inline Record resendRequest(std::uint64_t entity, std::int32_t attribute) {
  // The header names entity 0, and the entity meant is in the payload. The cast keeps a negative
  // attribute's bits: -259 becomes ff ff fe fd.
  return {0, 7, u64(entity) + u32(static_cast<std::uint32_t>(attribute))};
}

// Each record takes 28 bytes besides its payload: a header of 26 and the tokens 1 and 3. The
// leading length counts the payload alone. `decode` reads the fields in this same order, so the
// two must change together.
inline std::vector<std::byte> encode(List const& records) {
  Items bytes;
  for (Record const& each : records)
    bytes += bigEndian(each.payload.size(), 4) + u64(each.entity) +
             u32(static_cast<std::uint32_t>(each.attribute)) + u8(each.variableSize) +
             u32(each.fixedSize) + u32(each.role) + u8(each.reserved) + u8(1) + each.payload +
             u8(3);
  auto const raw = std::as_bytes(std::span(bytes));
  return {raw.begin(), raw.end()};
}

/// Takes bytes off the front of `bytes`; raises if there are too few.
inline Items takeBytes(std::string_view& bytes, std::size_t size) {
  // Without this check `substr` would quietly return fewer bytes than were asked for.
  if (size > bytes.size())
    throw std::runtime_error("the bytes end inside a record");
  Items taken(bytes.substr(0, size));
  bytes.remove_prefix(size);
  return taken;
}
template <class Number> Number takeNumber(std::string_view& bytes) {
  std::uint64_t number = 0;
  // Through `unsigned char`, because a negative `char` would be sign-extended and set all the
  // higher bits of the number.
  for (char const byte : takeBytes(bytes, sizeof(Number)))
    number = number << 8 | static_cast<unsigned char>(byte);
  return static_cast<Number>(number);
}

/// Raises unless the bytes are whole records.
inline List decode(std::span<std::byte const> encoded) {
  List records;
  std::string_view bytes(reinterpret_cast<char const*>(encoded.data()), encoded.size());
  while (!bytes.empty()) {
    auto const length = takeNumber<std::uint32_t>(bytes);
    // Each call below takes its bytes off the front of `bytes`, so the order of these statements
    // is the order on the wire.
    Record& record = records.emplace_back();
    record.entity = takeNumber<std::uint64_t>(bytes);
    record.attribute = takeNumber<std::int32_t>(bytes);
    record.variableSize = takeNumber<std::uint8_t>(bytes);
    record.fixedSize = takeNumber<std::uint32_t>(bytes);
    record.role = takeNumber<std::uint32_t>(bytes);
    record.reserved = takeNumber<std::uint8_t>(bytes);
    Items const begin = takeBytes(bytes, 1);
    record.payload = takeBytes(bytes, length);
    // The closing token is read only if the opening one was right; a wrong one raises either way.
    if (begin != u8(1) || takeBytes(bytes, 1) != u8(3))
      throw std::runtime_error("a payload lacks its tokens");
  }
  return records;
}

// Shows at most the first 48 bytes of the payload, then its full size, to keep a failed comparison
// of long texts readable. The unary plus prints the one-byte fields as numbers instead of
// characters.
inline std::ostream& operator<<(std::ostream& stream, Record const& record) {
  std::string const start = record.payload.substr(0, 48);
  return stream << "\n{" << record.entity << ", " << record.attribute << ", "
                << +record.variableSize << ", " << record.fixedSize << ", " << record.role << ", "
                << +record.reserved << "} " << toHex(std::as_bytes(std::span(start))) << " ("
                << record.payload.size() << " bytes)";
}

} // namespace Records

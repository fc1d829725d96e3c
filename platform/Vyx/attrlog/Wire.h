// The vocabulary of the byte encoding, which docs/wire-format.md describes.
#pragma once

#include <Vyx/core/fwd.h>

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace Vyx {

/// Names a mounted entity on one stream. The lowest bit is set in every id that was assigned.
class EntityId {
public:
  constexpr EntityId() = default;
  constexpr explicit EntityId(std::uint64_t word) : word_(word) {}

  constexpr std::uint64_t value() const { return word_; }
  constexpr bool assigned() const { return (word_ & 1) != 0; }
  constexpr std::uint32_t hash() const { return static_cast<std::uint32_t>(word_ >> 1); }
  constexpr bool operator==(EntityId const&) const = default;

private:
  std::uint64_t word_ = 0;
};

/// Names a type on a stream.
struct TypeId {
  std::string_view fullName;
};

namespace NboAttrLog {

/// The addressee of the records that concern the link itself.
inline constexpr EntityId linkAddress{0};
/// The addressee of the records that announce an entity without a parent.
inline constexpr EntityId orphanAddress{1};

/// Attribute ids of records that carry no attribute.
namespace RecordId {
inline constexpr AttributeId syncMode = 135;
inline constexpr AttributeId orphan = 136;
inline constexpr AttributeId transactionMarker = 137;
inline constexpr AttributeId wrapper = 144;
} // namespace RecordId

/// Attribute ids of the records that go to `linkAddress`.
namespace LinkRecordId {
inline constexpr AttributeId request = 1;
inline constexpr AttributeId grant = 2;
inline constexpr AttributeId refusal = 3;
inline constexpr AttributeId release = 4;
inline constexpr AttributeId withdrawal = 5;
inline constexpr AttributeId entityEnded = 6;
inline constexpr AttributeId resend = 7;
} // namespace LinkRecordId

struct MsgHeader {
  /// The `role` of a record that announces a child.
  static constexpr std::uint32_t instantiation = 151;

  EntityId entityId;
  /// Negated in a record that deletes.
  AttributeId attributeId = 0;
  /// 0 if `fixedSize` gives the size of the payload, else 1.
  std::uint8_t variableSize = 1;
  std::uint32_t fixedSize = 0;
  std::uint32_t role = 0;
  std::uint8_t reserved = 0;

  bool operator==(MsgHeader const&) const = default;
};

/// The tokens around a payload.
enum class TransactToken : std::uint8_t { begin = 1, commit = 3 };

/// The parts of an orphan record.
enum class PayloadSection : std::uint8_t { type = 1, constructorArguments = 3, entityId = 4 };

namespace Wire {

/// The length of the payload and a MsgHeader.
inline constexpr std::size_t headerBytes = 26;
/// All of a record but its payload.
inline constexpr std::size_t framingBytes = headerBytes + 2 * sizeof(TransactToken);
/// No record is longer, framing included.
inline constexpr std::size_t maxRecordBytes = 0x20000;
/// Set in the word before the first chunk of a text; the other bits count the bytes still to come.
inline constexpr std::uint32_t firstChunk = 0x80000000;

/// Converts between host and network byte order.
template <std::unsigned_integral T> constexpr T swapOrder(T number) {
  if constexpr (std::endian::native == std::endian::big || sizeof(T) == 1)
    return number;
  else if constexpr (sizeof(T) == 2)
    return __builtin_bswap16(number);
  else if constexpr (sizeof(T) == 4)
    return __builtin_bswap32(number);
  else
    return __builtin_bswap64(number);
}

/// An item that travels as one number. An enumerator is none, lest it quietly pass for one.
template <class T>
concept Numeric = std::integral<T> || std::same_as<T, double> || std::same_as<T, EntityId>;

template <Numeric T> constexpr auto numberOf(T item) {
  if constexpr (std::same_as<T, EntityId>)
    return item.value();
  else if constexpr (std::same_as<T, double>)
    return std::bit_cast<std::uint64_t>(item);
  else if constexpr (std::same_as<T, bool>)
    return static_cast<std::uint8_t>(item);
  else
    return static_cast<std::make_unsigned_t<T>>(item);
}

/// Both move `at` past the number.
template <std::unsigned_integral T> void store(std::byte*& at, T number) {
  number = swapOrder(number);
  std::memcpy(at, &number, sizeof number);
  at += sizeof number;
}
template <std::unsigned_integral T> T load(std::byte const*& at) {
  T number;
  std::memcpy(&number, at, sizeof number);
  at += sizeof number;
  return swapOrder(number);
}

/// Both take the bytes that follow the length.
inline void storeHeader(std::byte* at, MsgHeader header) {
  store(at, header.entityId.value());
  store(at, static_cast<std::uint32_t>(header.attributeId));
  store(at, header.variableSize);
  store(at, header.fixedSize);
  store(at, header.role);
  store(at, header.reserved);
}
inline MsgHeader loadHeader(std::byte const* at) {
  return {EntityId(load<std::uint64_t>(at)),
          static_cast<AttributeId>(load<std::uint32_t>(at)),
          load<std::uint8_t>(at),
          load<std::uint32_t>(at),
          load<std::uint32_t>(at),
          load<std::uint8_t>(at)};
}

/// Stores all of a record but its payload, and answers where that goes.
inline std::byte* storeFraming(std::byte* at, MsgHeader header, std::size_t payloadBytes) {
  std::byte* const payload = at + headerBytes + sizeof(TransactToken);
  store(at, static_cast<std::uint32_t>(payloadBytes));
  storeHeader(at, header);
  payload[-1] = static_cast<std::byte>(TransactToken::begin);
  payload[payloadBytes] = static_cast<std::byte>(TransactToken::commit);
  return payload;
}

} // namespace Wire
} // namespace NboAttrLog
} // namespace Vyx

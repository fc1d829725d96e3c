#pragma once

#include <Vyx/attrlog/Exceptions.h>
#include <Vyx/attrlog/Wire.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <utility>

namespace Vyx::NboAttrLog {

/// Cuts the bytes from the peer into records. It holds only bytes that have arrived.
class VYX_API RecordBuffer {
public:
  struct Record {
    MsgHeader header;
    /// Valid until the next `append`.
    std::span<std::byte> payload;
  };

  bool empty() const { return head_ == tail_; }

  void append(std::span<std::byte const> bytes) {
    if (empty() && bytes.size() <= capacity_ && capacity_ <= keptCapacity) [[likely]]
      head_ = tail_ = storage_.get();
    else
      makeRoom(bytes.size());
    std::copy(bytes.begin(), bytes.end(), std::exchange(tail_, tail_ + bytes.size()));
  }

  /// Takes the next record, if all of it is there. Raises AttrLogFramingException as soon as the
  /// bytes cannot be one.
  [[gnu::always_inline]] std::optional<Record> next() {
    std::span<std::byte> const waiting(head_, tail_);
    if (waiting.size() < sizeof(std::uint32_t))
      return std::nullopt;
    std::byte const* at = waiting.data();
    std::size_t const length = Wire::load<std::uint32_t>(at);
    if (length > Wire::maxRecordBytes - Wire::framingBytes) [[unlikely]]
      throw AttrLogFramingException("record is longer than 131072 bytes");
    if (waiting.size() > Wire::headerBytes)
      requireToken(waiting[Wire::headerBytes], TransactToken::begin);
    std::size_t const size = Wire::framingBytes + length;
    if (waiting.size() < size)
      return std::nullopt;
    requireToken(waiting[size - 1], TransactToken::commit);
    head_ += size;
    return Record{Wire::loadHeader(at), waiting.subspan(Wire::headerBytes + 1, length)};
  }

  /// `append` and `next` in one. If the buffer is empty and the bytes begin with a whole record,
  /// its header is read where it arrived and only its payload is copied, since a reader may change
  /// that. Bytes that were written a moment ago are read soonest as the writer stored them: a copy
  /// of the whole record would have to wait for all those stores, and its reader for the copy.
  [[gnu::always_inline]] std::optional<Record> appendAndNext(std::span<std::byte const> bytes) {
    std::optional<std::size_t> const size = empty() ? wholeRecord(bytes) : std::nullopt;
    if (!size) {
      append(bytes);
      return next();
    }
    std::size_t const length = *size - Wire::framingBytes;
    append(bytes.subspan(Wire::headerBytes + 1, length));
    if (bytes.size() > *size)
      append(bytes.subspan(*size));
    std::byte* const payload = std::exchange(head_, head_ + length);
    return Record{Wire::loadHeader(bytes.data() + sizeof(std::uint32_t)), {payload, length}};
  }

private:
  /// The size of the record that the bytes begin with, if all of it is there and well framed.
  static std::optional<std::size_t> wholeRecord(std::span<std::byte const> bytes) {
    if (bytes.size() < Wire::framingBytes)
      return std::nullopt;
    std::byte const* at = bytes.data();
    std::size_t const length = Wire::load<std::uint32_t>(at);
    if (length > Wire::maxRecordBytes - Wire::framingBytes)
      return std::nullopt;
    std::size_t const size = Wire::framingBytes + length;
    bool const whole = size <= bytes.size() &&
                       bytes[Wire::headerBytes] == static_cast<std::byte>(TransactToken::begin) &&
                       bytes[size - 1] == static_cast<std::byte>(TransactToken::commit);
    return whole ? std::optional(size) : std::nullopt;
  }

  /// An emptied buffer larger than this is given back.
  static constexpr std::size_t keptCapacity = 0x100000;

  static void requireToken(std::byte byte, TransactToken token) {
    if (byte != static_cast<std::byte>(token)) [[unlikely]]
      throw AttrLogFramingException("record is not framed by its tokens");
  }
  void makeRoom(std::size_t bytes);

  std::unique_ptr<std::byte[]> storage_;
  std::size_t capacity_ = 0;
  std::byte* head_ = nullptr; // the first byte that waits
  std::byte* tail_ = nullptr; // where the next byte goes
};

} // namespace Vyx::NboAttrLog

#pragma once

#include <Vyx/attrlog/In.h>

#include <memory>

namespace Vyx::NboAttrLog {

/// A buffer of encoded records that wait for the host to carry them away.
///
/// Its size is a soft limit: writers ask for room first, but a record that was begun is never cut.
/// A record shows in `pending()` whole or not at all.
class VYX_API Out final : public PtrInterface {
public:
  using TransactToken = NboAttrLog::TransactToken;
  using PayloadSection = NboAttrLog::PayloadSection;

  /// The size of a record with the largest chunk, and the room in which a record is begun.
  static constexpr std::size_t maxMessageSize() { return 0x8000; }
  /// A smaller buffer counts as this one, twice `maxMessageSize()`. Since a record is begun only
  /// while that much is free, the flow-outs fill more than half of any buffer before they stop.
  static constexpr std::size_t smallestBufferBytes = 0x10000;
  /// The room that a text needs before it is written outside a flow-out step.
  static constexpr std::size_t bufferBlockSize() { return 0xc000; }
  static constexpr std::size_t defaultBufferBytes = 0x40000;

  explicit Out(std::size_t bufferBytes = defaultBufferBytes, String8 peerName = {});

  String8 const& peerName() const { return peerName_; }
  /// The records that come back from the peer; empty if none can.
  /// Does the stream belong to a link?
  bool hasReverseLog() const { return reverseLog_ != nullptr; }
  Ptr<In> const& reverseLog(FrameworkKey) const { return reverseLog_; }
  void reverseLogIs(FrameworkKey, Ptr<In> in) { reverseLog_ = std::move(in); }

  /// A stream that is not ready has no room.
  void readyIs(bool ready) { ready_ = ready; }
  std::size_t availableSpace() const {
    auto const used = static_cast<std::size_t>(tail_ - head_);
    return ready_ && used < bufferBytes_ ? bufferBytes_ - used : 0;
  }
  bool hasSufficientBuffer() const {
    return ready_ && static_cast<std::size_t>(tail_ - head_) + maxMessageSize() <= bufferBytes_;
  }

  /// Valid until the next record is begun or `consume` is called.
  std::span<std::byte const> pending() const { return {head_, record_ ? record_ : tail_}; }
  /// Drops the first bytes of `pending()`. More than there are raises the range exception, and
  /// nothing else raises.
  void consume(std::size_t bytes) {
    bool const all = bytes == static_cast<std::size_t>(tail_ - head_) && !record_;
    if (all && capacity_ == normalCapacity()) [[likely]]
      head_ = tail_ = limit_ = storage_.get();
    else
      consumePart(bytes);
  }

  /// Begins a record, in place of one that was never finished.
  void nextHeaderIs(MsgHeader const& header) {
    std::byte* const at = record_ = recordStart();
    tail_ = at + Wire::headerBytes;
    limit_ = at + Wire::maxRecordBytes;
    Wire::storeHeader(at + sizeof(std::uint32_t), header);
  }
  /// Adds a record whose size is known, and within the maximum, in one go. The caller must fill the
  /// payload, which is answered, before anything else.
  std::byte* addRecord(MsgHeader const& header, std::size_t payloadBytes) {
    std::byte* const start = recordStart();
    tail_ = limit_ = start + Wire::framingBytes + payloadBytes;
    return Wire::storeFraming(start, header, payloadBytes);
  }
  /// Adds a record with the key, if there is one, and the next piece of a text in at most `limit`
  /// bytes, and moves `position` past that. Key and limit together must fit into a record.
  void addChunk(MsgHeader const& header, String8 const* key, String8::IteratorConst& position,
                std::size_t limit);
  /// The commit token finishes the record.
  void put(TransactToken token) {
    put(static_cast<std::uint8_t>(token));
    if (token == TransactToken::commit && record_)
      seal();
  }
  void currentPayloadSectionIs(PayloadSection section) { put(static_cast<std::uint8_t>(section)); }

  // An item that makes its record too long drops the record and raises AttrLogRecordException.

  template <std::unsigned_integral T> void put(T number) {
    std::byte* at = claim(sizeof number);
    Wire::store(at, number);
  }
  void putString(std::string_view text);

private:
  friend class Vyx::StreamAdapter;

  std::size_t normalCapacity() const {
    return bufferBytes_ + bufferBytes_ / 2 + 2 * Wire::maxRecordBytes;
  }
  std::size_t spare() const { return capacity_ - static_cast<std::size_t>(tail_ - storage_.get()); }
  std::byte* recordStart() {
    if (record_ || spare() < Wire::maxRecordBytes) [[unlikely]]
      prepareRecord();
    return tail_;
  }
  std::byte* claim(std::size_t bytes) {
    if (bytes > static_cast<std::size_t>(limit_ - tail_)) [[unlikely]]
      extend(bytes);
    return std::exchange(tail_, tail_ + bytes);
  }
  void seal() {
    auto const bytes = static_cast<std::size_t>(tail_ - record_);
    Wire::store(record_, static_cast<std::uint32_t>(bytes - Wire::framingBytes));
    record_ = nullptr;
    limit_ = tail_;
  }

  void extend(std::size_t bytes);
  void prepareRecord();
  void dropRecord();
  void consumePart(std::size_t bytes);
  void makeSpare(std::size_t bytes);
  void reallocate(std::size_t capacity);

  bool ready_ = true;
  std::size_t bufferBytes_;
  std::size_t capacity_ = 0;
  std::unique_ptr<std::byte[]> storage_;
  std::byte* head_ = nullptr;   // the first byte that waits
  std::byte* record_ = nullptr; // the unfinished record, if there is one
  std::byte* tail_ = nullptr;   // where the next byte goes
  std::byte* limit_ = nullptr;  // how far that may go unchecked
  String8 peerName_;
  Ptr<In> reverseLog_;
};

// The item writers. Each answers the stream.

template <Wire::Numeric T> Ptr<Out> const& operator<<(Ptr<Out> const& out, T item) {
  out->put(Wire::numberOf(item));
  return out;
}
inline Ptr<Out> const& operator<<(Ptr<Out> const& out, String8 const& text) {
  out->putString(text.view());
  return out;
}
inline Ptr<Out> const& operator<<(Ptr<Out> const& out, TypeId type) {
  out->putString(type.fullName);
  return out;
}
inline Ptr<Out> const& operator<<(Ptr<Out> const& out, TransactToken token) {
  out->put(token);
  return out;
}

inline Ptr<Out> const& operator<<(Ptr<Out> const& out, PayloadSection section) {
  out->currentPayloadSectionIs(section);
  return out;
}

/// Writes one whole record.
template <class... Item>
void writeRecord(Ptr<Out> const& out, MsgHeader const& header, Item const&... items) {
  if constexpr ((Wire::Numeric<Item> && ...)) {
    [[maybe_unused]] std::byte* at =
        out->addRecord(header, (sizeof(Wire::numberOf(items)) + ... + 0));
    (Wire::store(at, Wire::numberOf(items)), ...);
  } else {
    out->nextHeaderIs(header);
    ((out << TransactToken::begin) << ... << items) << TransactToken::commit;
  }
}

} // namespace Vyx::NboAttrLog

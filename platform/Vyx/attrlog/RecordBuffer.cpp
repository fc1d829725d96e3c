#include <Vyx/attrlog/RecordBuffer.h>

#include <utility>

namespace Vyx::NboAttrLog {
namespace {

/// An emptied buffer larger than this is given back.
constexpr std::size_t keptCapacity = 0x100000;

void requireToken(std::byte byte, TransactToken token) {
  if (byte != static_cast<std::byte>(token)) [[unlikely]]
    throw AttrLogFramingException("record is not framed by its tokens");
}

} // namespace

void RecordBuffer::append(std::span<std::byte const> bytes) {
  if (taken_ == bytes_.size() && bytes_.capacity() > keptCapacity) [[unlikely]] {
    bytes_ = std::vector<std::byte>();
    taken_ = 0;
  } else if (taken_ >= bytes_.size() - taken_) {
    auto const taken = static_cast<std::ptrdiff_t>(std::exchange(taken_, 0));
    bytes_.erase(bytes_.begin(), bytes_.begin() + taken);
  }
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

std::optional<RecordBuffer::Record> RecordBuffer::next() {
  std::span<std::byte> const waiting = std::span(bytes_).subspan(taken_);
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
  taken_ += size;
  return Record{Wire::loadHeader(at), waiting.subspan(Wire::headerBytes + 1, length)};
}

} // namespace Vyx::NboAttrLog

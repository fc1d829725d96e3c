#include <Vyx/attrlog/Out.h>

#include <algorithm>
#include <new>

namespace Vyx::NboAttrLog {
namespace {

constexpr std::size_t largestBuffer = 0x40000000;
static_assert(Out::smallestBufferBytes == 2 * Out::maxMessageSize());
constexpr std::size_t wordBytes = sizeof(std::uint32_t);

/// Moves `at` past the word and the bytes.
void storeText(std::byte*& at, std::size_t word, std::string_view bytes) {
  Wire::store(at, static_cast<std::uint32_t>(word));
  std::memcpy(std::exchange(at, at + bytes.size()), bytes.data(), bytes.size());
}

} // namespace

Out::Out(std::size_t bufferBytes, String8 peerName)
    : bufferBytes_(std::max(bufferBytes, smallestBufferBytes)), peerName_(std::move(peerName)) {
  if (bufferBytes > largestBuffer)
    throwRangeException("buffer larger than 1 GiB not allowed");
  reallocate(normalCapacity());
}

void Out::putString(std::string_view text) {
  std::byte* at = claim(wordBytes + text.size());
  storeText(at, text.size(), text.empty() ? "" : text);
}

void Out::addChunk(MsgHeader const& header, String8 const* key, String8::IteratorConst& position,
                   std::size_t limit) {
  std::string_view const rest = position.rest();
  std::string_view const piece = rest.substr(0, limit - wordBytes);
  std::size_t const mark = position.offset() == 0 ? Wire::firstChunk : 0;
  position += piece.size();
  std::size_t const keyBytes = key ? wordBytes + key->size() : 0;
  std::byte* at = addRecord(header, keyBytes + (rest.empty() ? 0 : wordBytes + piece.size()));
  if (key)
    storeText(at, key->size(), key->view());
  if (!rest.empty())
    storeText(at, mark | (rest.size() - piece.size()), piece);
}

void Out::extend(std::size_t bytes) {
  if (record_) {
    dropRecord();
    throw AttrLogRecordException("record is longer than 131072 bytes");
  }
  makeSpare(bytes);
  limit_ = tail_ + bytes;
}

void Out::prepareRecord() {
  dropRecord();
  makeSpare(Wire::maxRecordBytes);
}

void Out::dropRecord() {
  if (record_)
    tail_ = limit_ = std::exchange(record_, nullptr);
}

void Out::consumePart(std::size_t bytes) {
  if (bytes > pending().size())
    throwRangeException("more bytes were sent than were waiting");
  head_ += bytes;
  if (head_ != tail_)
    return;
  // Give back what a burst of notices took. Without the memory for that, the buffer stays large:
  // the bytes have gone, and a caller who heard otherwise would drop more.
  try {
    reallocate(normalCapacity());
  } catch (std::bad_alloc const&) {
    head_ = tail_ = limit_ = storage_.get();
  }
}

void Out::makeSpare(std::size_t bytes) {
  if (spare() >= bytes)
    return;
  // Moving the bytes down must win a fair share of the buffer, or it would be done for each record.
  std::size_t const used = pending().size();
  if (used + used / 4 + bytes > capacity_)
    return reallocate(2 * used + bytes);
  std::memmove(storage_.get(), head_, used);
  head_ = storage_.get();
  tail_ = limit_ = head_ + used;
}

void Out::reallocate(std::size_t capacity) {
  auto storage = std::make_unique_for_overwrite<std::byte[]>(capacity);
  tail_ = limit_ = std::copy(head_, tail_, storage.get());
  head_ = storage.get();
  storage_ = std::move(storage);
  capacity_ = capacity;
}

} // namespace Vyx::NboAttrLog

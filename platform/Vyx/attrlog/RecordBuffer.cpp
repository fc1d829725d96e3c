/*
 * Makes space behind the waiting bytes for the next `append`, either by sliding them to the front
 * of the storage or by moving them to a new one.
 */
#include <Vyx/attrlog/RecordBuffer.h>

namespace Vyx::NboAttrLog {

void RecordBuffer::makeRoom(std::size_t bytes) {
  auto const waiting = static_cast<std::size_t>(tail_ - head_);
  auto const taken = static_cast<std::size_t>(head_ - storage_.get());
  if (!empty() && bytes <= capacity_ - taken - waiting)
    return;
  if (!empty() && taken >= waiting && bytes <= capacity_ - waiting) {
    std::copy(head_, tail_, storage_.get());
  } else {
    // An empty buffer gets exactly `bytes`; 100 bytes waiting and 20 to come give 200.
    std::size_t const capacity = std::max(waiting + bytes, 2 * waiting);
    auto storage = std::make_unique_for_overwrite<std::byte[]>(capacity);
    std::copy(head_, tail_, storage.get());
    storage_ = std::move(storage);
    capacity_ = capacity;
  }
  head_ = storage_.get();
  tail_ = head_ + waiting;
}

} // namespace Vyx::NboAttrLog

#include <Vyx/attrlog/FlowOut.h>

#include <algorithm>

namespace Vyx::NboAttrLog {

FlowOut::~FlowOut() = default;

void FlowOut::owe(AttributeId first, AttributeId last) {
  if (savedFor_ < first || savedFor_ > last)
    return;
  // A paused resend starts again; a half-sent text is finished first.
  bookmark_.reset();
  take(lastValue);
  if (position_)
    set(changedAgain);
  stepEnded();
}

void FlowOut::onChange(AttributeId id) {
  if (halfSent() != id)
    return;
  if (position_ && position_->offset() == 0)
    savedStateDel(id); // nothing of the old text has left yet
  else
    set(changedAgain);
}

void FlowOut::valueIterIs(AttributeId id, String8::IteratorConst position, String8 key) {
  claim(id);
  position_ = std::move(position);
  positionKey_ = std::move(key);
}

String8::IteratorConst FlowOut::valueIterDeq() {
  positionKey_ = {};
  return std::exchange(position_, std::nullopt).value_or(String8::IteratorConst());
}

void FlowOut::savedStateDel(AttributeId id) {
  if (savedFor_ != id)
    return;
  if (valueIterDeq().offset() != 0)
    pendingAbortIs(id);
  bookmark_.reset();
  take(lastValue);
  take(changedAgain);
  savedFor_ = 0;
}

void FlowOut::pendingAbortIs(AttributeId id) {
  if (std::find(pendingAborts_.begin(), pendingAborts_.end(), id) == pendingAborts_.end())
    pendingAborts_.push_back(id);
}

std::optional<AttributeId> FlowOut::pendingAbortDeq() {
  if (pendingAborts_.empty())
    return std::nullopt;
  AttributeId const id = pendingAborts_.front();
  pendingAborts_.erase(pendingAborts_.begin());
  return id;
}

void FlowOut::claim(AttributeId id) {
  if (halfSent() != 0 && savedFor_ != id) {
    if (partSent() != 0)
      throwInternalException("another attribute is half sent");
    savedStateDel(savedFor_); // its mark stays, so it is read again at its turn
  }
  savedFor_ = id;
}

} // namespace Vyx::NboAttrLog

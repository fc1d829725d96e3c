#include <Vyx/attrlog/FlowIn.h>

namespace Vyx::NboAttrLog {

std::optional<String8> FlowIn::join(AttributeId id, String8 const& key, Chunk const& chunk) {
  bool const underWay = partial_ && partial_->id == id && partial_->key == key;
  if (chunk.isWholeText()) {
    if (underWay && chunk.bytes.empty())
      return std::nullopt; // an empty record adds nothing to an unfinished text
    if (underWay)
      partial_.reset();
    return String8(chunk.bytes);
  }
  if (chunk.first) {
    partial_ = std::make_unique<Partial>(Partial{id, key, std::string(chunk.bytes), chunk.missing});
    return std::nullopt;
  }
  if (!underWay || partial_->missing != chunk.bytes.size() + chunk.missing)
    throw AttrLogRecordException("chunk continues no text");
  partial_->bytes += chunk.bytes;
  partial_->missing = chunk.missing;
  if (chunk.missing != 0)
    return std::nullopt;
  return String8(std::exchange(partial_, nullptr)->bytes);
}

} // namespace Vyx::NboAttrLog

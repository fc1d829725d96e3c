#pragma once

#include <Vyx/attrlog/In.h>

#include <memory>
#include <optional>
#include <string>

namespace Vyx::NboAttrLog {

/// What the peer has begun to send for one entity and not finished: a transaction, a text, or both.
/// The two are independent. A flow-in that holds neither is idle and takes no memory of its own.
class VYX_API FlowIn {
public:
  bool idle() const { return transaction_ == 0 && !partial_; }
  /// Is a transaction or a text of this attribute under way?
  bool concerns(AttributeId id) const {
    return transaction_ == id || (partial_ && partial_->id == id);
  }

  /// Does nothing while another attribute's transaction is open.
  void beginTransaction(AttributeId id) { transaction_ = transaction_ ? transaction_ : id; }
  void endTransaction(AttributeId id) { transaction_ = transaction_ == id ? 0 : transaction_; }

  /// Takes the next chunk of the text under `id` and `key`, and answers the text once it is whole.
  /// A first chunk that is not also the last takes the place of any unfinished text. A later chunk
  /// that continues none raises AttrLogRecordException.
  std::optional<String8> assemble(AttributeId id, String8 const& key, Chunk const& chunk) {
    if (chunk.isWholeText() && !partial_) [[likely]]
      return String8(chunk.bytes);
    return join(id, key, chunk);
  }
  void dropPartial(AttributeId id) {
    if (partial_ && partial_->id == id)
      partial_.reset();
  }

private:
  struct Partial {
    AttributeId id;
    String8 key;
    std::string bytes;
    std::size_t missing;
  };

  std::optional<String8> join(AttributeId id, String8 const& key, Chunk const& chunk);

  AttributeId transaction_ = 0;
  std::unique_ptr<Partial> partial_;
};

} // namespace Vyx::NboAttrLog

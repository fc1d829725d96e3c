#pragma once

#include "attrlog/adapter/fwd.h"

namespace Aaa::AttrLog {

/// Sets the handling-input mark, and clears it at the end of the scope whatever it was before.
class InputMark {
public:
  explicit InputMark(AnyAdapter& adapter) : flags_(adapter.vyx_bitSet()) { renew(); }
  InputMark(InputMark const&) = delete;
  InputMark& operator=(InputMark const&) = delete;
  ~InputMark() { flags_.clear(Flag::handlingInput); }

  /// Sets it again after a change handler has used it up.
  void renew() { flags_.set(Flag::handlingInput); }

private:
  Vyx::NotifieeFlags& flags_;
};

inline void tellOwner(AnyAdapter const& adapter, Vyx::MsgChannel::Mode mode) {
  if (AnyAdapter::Owner* const owner = adapter.owner())
    owner->modeIs(mode);
}

/// The frame around the reading of one record.
///
/// A record from the reverse log is applied to the entity, under the handling-input mark. One that
/// comes with a stream of its own is only read, and answered with the local value. The frame does
/// not hold the stream: a reader takes its items before it changes anything.
class Record {
public:
  /// Raises if a record is being applied already, or if the peer may not write.
  Record(AnyAdapter& adapter, AttributeId id, In& in, bool applies, unsigned count)
      : adapter_(adapter), in_(&in), start_(in.consumed()), count_(count) {
    if (!applies)
      return;
    if (adapter.vyx_bitSet().any(Flag::handlingInput)) [[unlikely]]
      Vyx::throwInternalException("entity reactor is already active");
    mark_.emplace(adapter);
    adapter.requirePeerMayWrite(id);
  }

  In& in() const { return *in_; }
  bool applies() const { return mark_.has_value(); }

  /// Opens a wrapper record and answers the id of the record inside, or `id` if it holds none
  /// that `accepts` takes.
  AttributeId unwrap(AttributeId id, bool (*accepts)(AttributeId));
  /// Skips what a wrapper has put behind the constructor arguments.
  void skipToKeyEnd() const {
    if (keyEnd_ != 0)
      skipTo(keyEnd_, "key end");
  }

  /// Reads a chunk of the text under `id` and `key`, and answers the text if that completes it.
  std::optional<String8> readChunk(AttributeId id, String8 const& key = {}) const {
    return adapter_.flowIn().assemble(id, key,
                                      count_ == 0 ? Vyx::NboAttrLog::Chunk{} : in_->nextChunk());
  }
  /// Counts a number outside the enumeration, and answers it all the same.
  std::uint32_t readEnumerator(std::size_t enumerators) const;
  void readSyncMode() const;

private:
  std::size_t offset() const { return in_->consumed() - start_; }
  void requireAhead(std::size_t target, char const* what) const;
  void skipTo(std::size_t target, char const* what) const;

  AnyAdapter& adapter_;
  In* in_;
  std::size_t start_;
  std::size_t keyEnd_ = 0;
  unsigned count_;
  std::optional<InputMark> mark_;
};

} // namespace Aaa::AttrLog

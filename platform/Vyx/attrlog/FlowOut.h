#pragma once

#include <Vyx/attrlog/MsgChannel.h>
#include <Vyx/core/Ptr.h>
#include <Vyx/core/String8.h>

#include <any>
#include <limits>
#include <optional>
#include <vector>

namespace Vyx {

class StreamAdapter;

/// The route of a flow-out. A stream has one peer, so there is nothing to say.
struct ConnectDesc {};

namespace NboAttrLog {

class FlowOutQueue;

/// What one adapter still owes its peer. Each entity type adds the marks of its attributes; this
/// base keeps the place at which a half-sent attribute goes on.
///
/// At most one attribute is half sent, and only that attribute gets the saved state back. A text
/// of which nothing has left yet gives its place to another attribute that needs it, and is read
/// again at its turn.
class VYX_API FlowOut : public PtrInterface {
public:
  /// A start id above every attribute: the flow-out owes nothing until something is marked.
  static constexpr AttributeId nothingOwed = std::numeric_limits<AttributeId>::max();

  enum DataBit : std::uint8_t {
    /// A resend has passed its last member, and only the end marker is left.
    lastValue = 0x4,
    /// An element waits for an entity id.
    stall = 0x10,
    /// The half-sent attribute has changed, so it must be sent once more.
    changedAgain = 0x20,
  };

  ~FlowOut() override;

  virtual bool hasDirtyAttributes() const { return halfSent() != 0 || !pendingAborts_.empty(); }
  /// Owes the attributes from `first` to `last` in full, on top of the marks it has.
  virtual void owe(AttributeId first, AttributeId last);

  /// Where it takes its turns, once it is open.
  FlowOutQueue const& queue() const { return *queue_; }

  /// The attribute at which the writer stands.
  AttributeId attrId() const { return attrId_; }
  void attrIdIs(AttributeId id) { attrId_ = id; }

  bool has(DataBit bit) const { return (dataBits_ & bit) != 0; }
  void set(DataBit bit) { dataBits_ |= bit; }
  /// Clears the bit and answers whether it was set.
  bool take(DataBit bit) {
    return (std::exchange(dataBits_, static_cast<std::uint8_t>(dataBits_ & ~bit)) & bit) != 0;
  }

  /// The attribute that has saved something; 0 if none has.
  AttributeId halfSent() const {
    return position_ || bookmark_.has_value() || has(lastValue) ? savedFor_ : 0;
  }
  /// Like `halfSent()`, but only once part of it has left, so that the peer waits for the rest. A
  /// text that is saved at its start takes its turn like any other attribute.
  AttributeId partSent() const {
    bool const begun =
        bookmark_.has_value() || has(lastValue) || (position_ && position_->offset() != 0);
    return begun ? savedFor_ : 0;
  }
  /// Like `halfSent() == id`, but still true while a step has the saved state in its hands.
  bool isResuming(AttributeId id) const { return savedFor_ == id; }
  void stepEnded() { savedFor_ = halfSent(); }
  /// Tells the flow-out of a change that it could not write at once.
  void onChange(AttributeId id);

  /// The member at which a resend goes on.
  template <class Key> void bookmarkIs(AttributeId id, Key key) {
    claim(id);
    bookmark_ = std::move(key);
  }
  template <class Key> std::optional<Key> bookmarkDeq(AttributeId id) {
    if (savedFor_ != id || !bookmark_.has_value())
      return std::nullopt;
    return std::any_cast<Key>(std::exchange(bookmark_, {}));
  }
  /// The resend goes on with its end marker.
  void lastValueIs(AttributeId id) {
    claim(id);
    set(lastValue);
  }

  /// The place at which a text goes on, and its key if it is in a map.
  void valueIterIs(AttributeId id, String8::IteratorConst position, String8 key = {});
  bool hasValueIter(AttributeId id) const { return position_ && savedFor_ == id; }
  String8 const& valueIterKey() const { return positionKey_; }
  String8::IteratorConst valueIterDeq();

  /// Forgets all that the attribute has saved.
  void savedStateDel(AttributeId id);

  /// The attributes whose half-sent text the peer must be told to forget.
  void pendingAbortIs(AttributeId id);
  std::optional<AttributeId> pendingAbortDeq();

protected:
  explicit FlowOut(StreamAdapter& adapter) : adapter_(&adapter) {}

private:
  friend class FlowOutQueue;

  void claim(AttributeId id);

  AttributeId attrId_ = 0;
  AttributeId savedFor_ = 0;
  std::uint8_t dataBits_ = 0;
  std::any bookmark_;
  std::optional<String8::IteratorConst> position_;
  String8 positionKey_;
  std::vector<AttributeId> pendingAborts_;

  // The scheduler's.
  StreamAdapter* adapter_;
  FlowOutQueue const* queue_ = nullptr;
  Ptr<MsgChannel::Constrainer::VyxEntry> mount_;
  AttributeId resumeId_ = 0;
  FlowOut* previous_ = nullptr;
  FlowOut* next_ = nullptr;
};

} // namespace NboAttrLog
} // namespace Vyx

#pragma once

#include <Vyx/attrlog/StreamAdapter.h>

namespace Vyx {

/// The base of every entity type's state adapter: the policy that its writer and reader ask.
class VYX_API Entity::VyxNboAttrLogSa : public StreamAdapter {
public:
  /// Raises again, so that a write that was refused reaches the caller of the setter. A failed
  /// allocation closes the stream first, since the change that it struck would never leave.
  /// Outside a handler it does nothing.
  void onNotificationException() override;
  void onNotificationException(AttributeId) override { onNotificationException(); }

  /// Is the peer in the middle of sending this attribute? Local changes to it are then not sent.
  /// A step that has half sent it goes on all the same, or both ends could wait for ever.
  bool handlingFlowInFor(AttributeId id) const {
    return flowIn().concerns(id) && !(inFlowOutStep() && flowOut() && flowOut()->isResuming(id));
  }
  /// May a record overtake the flow-out? Only a step writes while there is one.
  bool prepareImmediateTransmission(AttributeId, bool noRoom) const {
    return inFlowOutStep() && !noRoom;
  }
  /// Access is fixed when a root is mounted: no record is exempt from it, and no mount becomes
  /// writable later.
  static constexpr bool readOnlyRemoteOk(AttributeId) { return false; }
  static constexpr bool convertedToWritable(bool) { return false; }

protected:
  /// Marks a flow-out step for its duration, if the adapter has a flow-out.
  class VYX_API HandlingScheduledFlowOutAnchor {
  public:
    explicit HandlingScheduledFlowOutAnchor(VyxNboAttrLogSa& adapter);
    ~HandlingScheduledFlowOutAnchor();

  private:
    Ptr<NboAttrLog::FlowOut> flowOut_;
    ScopedFlag inStep_;
  };

  VyxNboAttrLogSa(FrameworkKey, Vyx_BitSet flags, unsigned word, Ptr<NboAttrLog::Out> const& out,
                  PtrInterface* owner);

  void onZeroReferences() override { leave(); }
  /// The entity is being destroyed.
  void onEntityGone() noexcept;

  /// Raises the internal exception if this is a read-only proxy.
  void requirePeerMayWrite(AttributeId id) const {
    if (vyx_bitSet().any(Flag::readOnlyProxy) && !readOnlyRemoteOk(id) &&
        !convertedToWritable(false)) [[unlikely]]
      throwReadOnlyProxy();
  }

  void sendTransactionMarker(AttributeId id, AttrTransactionType type, unsigned count) const;

  /// The id under which this adapter's records can name `target`. If it has none yet, `target` is
  /// announced: as a child if its parent is mounted here, else as an orphan. Raises
  /// EntityIdUnavailableException while the parent may not write.
  EntityId entityIdOf(Entity& target);

private:
  [[noreturn]] void throwReadOnlyProxy() const;
  Ptr<VyxNboAttrLogSa> announceAsChild(Entity& target) const;
  Ptr<VyxNboAttrLogSa> announceAsOrphan(Entity& target) const;
};

} // namespace Vyx

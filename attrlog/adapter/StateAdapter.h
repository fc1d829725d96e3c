#pragma once

#include "attrlog/adapter/ReactorAdapter.h"
#include "attrlog/writer/FlowOutOf.h"

namespace Aaa::AttrLog {

/// The base of `X::VyxNboAttrLogSa`, which mirrors one entity onto one stream. The operations that
/// go through the attributes are defined in Dispatch.h.
template <class X> class StateAdapter : public AnyAdapter {
public:
  using Named = typename X::VyxNboAttrLogSa;

  void hasNotificationActiveIs(bool active) override {
    if (active == hasNotificationActive())
      return;
    AnyAdapter::hasNotificationActiveIs(active);
    if (reactor_)
      reactor_->hasNotificationActiveIs(active);
  }
  ~StateAdapter() override {
    if (!reactor_)
      return;
    reactor_->entityIs(nullptr);
    reactor_->vyxReactorAdapterIs(nullptr); // first, or unregistering would close the stream
    reactor_->isRegisteredNotifieeIs(false);
  }
  void notifierIs(Ptr<PtrInterface const> const& notifier) override {
    entityIs(dynamic_cast<X const*>(notifier.get()));
  }
  AttributeId handleAttrFlowOut(AttributeId id) override;
  void freeResyncState(Ptr<AnyFlowOut> const& flowOut) override {
    if (flowOut)
      flowOut->savedStateDel(flowOut->attrId());
  }
  void vyxInstantiateSerialize() override;
  void doSerializeOrphan() override;
  void handleAttrDeserialization(AttributeId id, DeserializationOptions options, unsigned count,
                                 Ptr<In> const& in) override;
  void handleAttrTransaction(AttributeId id, Transaction type, unsigned count) override;
  Ptr<AnyFlowOut> flowOutIs(OutPtr const& out, Vyx::ConnectDesc const& route, bool flag,
                            AttributeId start) override;
  void doNotification(AttributeId id, void* key) override;
  void syncModeIs(SyncMode mode) override {
    AnyAdapter::syncModeIs(mode);
    followSyncMode();
  }
  void vyxDoZombieReactors(bool zombie) override {
    if (zombie == vyxMarkedForDeletion())
      return;
    Hold const keep(*this); // silenced, it closes the stream, which may have held it alone
    reactor_->vyxDoZombieReactors(zombie);
    vyxMarkedForDeletionIs(Vyx::frameworkKey(), zombie);
  }
  void doRemountSelf(OutPtr const& out) override;
  void resendReferences() override;

  /// Empty once the entity has ended.
  Ptr<X> notifier() const { return static_cast<X*>(rawNotifier()); }
  /// For an adapter that is on a stream, and so has an entity.
  X& entity() const { return *static_cast<X*>(rawNotifier()); }
  FlowOutOf<X>* flowOut() const { return static_cast<FlowOutOf<X>*>(AnyAdapter::flowOut()); }
  typename X::NotifieeConst& reactor() const { return *reactor_; }
  Named& named() { return static_cast<Named&>(*this); }

protected:
  using AnyAdapter::AnyAdapter;

  /// The rest of the construction, for when the change handlers exist.
  void attach(X& entity);

private:
  /// The copies at the two ends could not stay equal while the adapter hears another entity or
  /// none: binding it so closes its link, and takes it off its stream even if that has no link. The
  /// library never does; the end of the entity is `onEntityGone`.
  void entityIs(X const* entity) {
    Hold const keep(*this); // the previous entity may end here
    if (entity != rawNotifier()) {
      closeStream();
      withdraw();
    }
    reactor_->entityIs(entity);
    if (entity != rawNotifier())
      hold(entity);
    isRegisteredNotifieeIs(false);
  }
  /// Opens or closes the transaction of every collection and child, if the peer set the mode.
  void followSyncMode();
  void transact(AttributeId id, Transaction type, unsigned count);

  Ptr<ReactorAdapter<X>> reactor_;
};

/// The entity's adapter on `out`, if it has one of its own type.
template <class X> Ptr<StateAdapter<X>> adapterOn(OutPtr const& out, X& entity) {
  return Vyx::dynamicPtrCast<StateAdapter<X>>(entity.vyxNboAttrLogSa(out));
}

} // namespace Aaa::AttrLog

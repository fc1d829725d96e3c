#pragma once

#include <Aaa/Entity.h>

#include <Vyx/core/detail/FrameworkKeys.h>

namespace Aaa {

/// A weak notifiee through which an `Owner` hears an entity of type X. The owner holds the relay,
/// but a notification that is under way may hold it for longer: without an owner it does nothing.
/// Derived classes add a forwarder for each hook.
template <class X, class Owner> class Relay : public X::Notifiee {
public:
  void hasNotificationActiveIs(bool active) override {
    if (active == this->hasNotificationActive())
      return;
    X::Notifiee::hasNotificationActiveIs(active);
    if (owner_ && !this->vyxMarkedForDeletion())
      owner_->hasNotificationActiveIs(active);
  }
  Vyx::PtrInterface::NotifieeConst* vyxRawReactor() const override { return owner_; }
  using X::Notifiee::onNotificationException;
  void onNotificationException(Vyx::AttributeId id) override {
    if (owner_)
      owner_->onNotificationException(id);
  }
  void onZeroReferences() override {
    if (owner_)
      owner_->onZeroReferences();
    hasNotificationActiveIs(false);
  }
  /// The mark changes last, so a zombie takes its owner with it and a revival does not.
  virtual void vyxDoZombieReactors(bool zombie) {
    if (zombie == this->vyxMarkedForDeletion())
      return;
    if (this->entity())
      hasNotificationActiveIs(!zombie);
    this->vyxMarkedForDeletionIs(Vyx::frameworkKey(), zombie);
  }

  Vyx::Ptr<Owner const> vyxReactorAdapter() const { return owner_; }
  Vyx::Ptr<Owner> vyxReactorAdapter() { return owner_; }
  void vyxReactorAdapterIs(Vyx::Ptr<Owner> const& owner) { owner_ = owner.get(); }
  /// `notifierIs` without the run-time type test.
  void entityIs(X const* entity) { this->bind(entity); }

protected:
  Relay(X const* entity, Owner* owner) : owner_(owner) {
    this->isWeakReferenceIs(true);
    X::Notifiee::isRegisteredNotifieeIs(true);
    entityIs(entity);
  }

  Owner* owner() const { return owner_; }

private:
  void vyxOnUnbound() noexcept override {
    if (owner_)
      owner_->onEntityGone();
  }

  Owner* owner_;
};

} // namespace Aaa

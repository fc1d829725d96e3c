#pragma once

#include "attrlog/adapter/fwd.h"

namespace Aaa::AttrLog {

/// The notifiee through which a state adapter hears its entity. The state adapter owns it; it holds
/// neither the entity nor the state adapter. Each type adds one forwarder per hook.
template <class X> class ReactorAdapter : public X::Notifiee {
public:
  using Owner = typename X::VyxNboAttrLogSa;

  void hasNotificationActiveIs(bool active) override {
    if (active == this->hasNotificationActive())
      return;
    X::Notifiee::hasNotificationActiveIs(active);
    if (owner_ && !this->vyxMarkedForDeletion())
      owner_->hasNotificationActiveIs(active);
  }
  Vyx::PtrInterface::NotifieeConst* vyxRawReactor() const override { return owner_; }
  void onNotificationException(AttributeId id) override {
    if (owner_)
      owner_->AnyAdapter::onNotificationException(id);
  }
  void onZeroReferences() override {
    if (owner_)
      owner_->AnyAdapter::onZeroReferences();
    hasNotificationActiveIs(false);
  }
  virtual void vyxDoZombieReactors(bool zombie) {
    if (zombie == this->vyxMarkedForDeletion())
      return;
    if (this->entity())
      hasNotificationActiveIs(!zombie);
    this->vyxMarkedForDeletionIs(zombie);
  }

  Ptr<Owner> vyxReactorAdapter() const { return static_cast<Owner*>(owner_); }
  void vyxReactorAdapterIs(AnyAdapter* owner) { owner_ = owner; }
  /// `notifierIs` without the run-time type test.
  void entityIs(X const* entity) { this->bind(entity); }

protected:
  ReactorAdapter(X& entity, AnyAdapter& owner) : owner_(&owner) {
    this->isWeakReferenceIs(true);
    this->isRegisteredNotifieeIs(true);
    entityIs(&entity);
  }

  template <class A> void forward(A, auto const&... key) {
    if (owner_)
      A::call(static_cast<Owner&>(*owner_), key...);
  }

private:
  void vyxOnUnbound() noexcept override {
    if (owner_)
      owner_->onEntityGone();
  }

  AnyAdapter* owner_;
};

} // namespace Aaa::AttrLog

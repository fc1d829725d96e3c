#pragma once

#include "model/schema/Schema.h"

#include <tuple>

namespace Aaa {

template <class X> class EntityWrapper;

/// The changes of one collection that have been deferred; nothing for any other attribute.
template <class A> struct PendingChanges {};
template <Keyed A> struct PendingChanges<A> {
  typename A::Key lastKey{};
  std::uint8_t count = 0;
};

/// A wrapper's weak notifiee on its entity. The wrapper owns it, but a notification that is under
/// way may hold it for longer: without a wrapper it ignores what it hears.
template <class X> class Adapter : public X::Notifiee {
  using Base = typename X::Notifiee;
  using Wrapper = EntityWrapper<X>;

public:
  Adapter(Vyx::Ptr<X> const& entity, Vyx::Ptr<Wrapper> const& wrapper) : wrapper_(wrapper.get()) {
    Base::isRegisteredNotifieeIs(true);
    Base::notifierIs(entity);
    this->isWeakReferenceIs(true);
  }
  static Vyx::Ptr<Adapter> GenericIf_Adapter_Is(Vyx::Ptr<X> const& entity,
                                                Vyx::Ptr<Wrapper> const& wrapper) {
    return new typename X::GenericIf_::GenericIf_Adapter_(entity, wrapper);
  }

  Vyx::Ptr<Wrapper const> vyxReactorAdapter() const { return wrapper_; }
  Vyx::Ptr<Wrapper> vyxReactorAdapter() { return wrapper_; }
  void vyxReactorAdapterIs(Vyx::Ptr<Wrapper> const& wrapper) { wrapper_ = wrapper.get(); }
  template <Keyed A> PendingChanges<A>& pending(A) { return std::get<PendingChanges<A>>(pending_); }

  void hasNotificationActiveIs(bool active) override {
    if (active == this->hasNotificationActive())
      return;
    Base::hasNotificationActiveIs(active);
    if (wrapper_ && !this->vyxMarkedForDeletion())
      wrapper_->hasNotificationActiveIs(active);
  }
  Vyx::PtrInterface::NotifieeConst* vyxRawReactor() const override { return wrapper_; }

  using Base::onNotificationException;
  void onNotificationException(Vyx::AttributeId id) override {
    if (wrapper_)
      wrapper_->onNotificationException(id);
  }
  void onZeroReferences() override {
    if (wrapper_)
      wrapper_->onZeroReferences();
    hasNotificationActiveIs(false);
  }

  /// The mark changes last, so a zombie takes its wrapper with it and a revival does not.
  virtual void vyxDoZombieReactors(bool zombie) {
    if (zombie == this->vyxMarkedForDeletion())
      return;
    if (this->entity())
      hasNotificationActiveIs(!zombie);
    this->vyxMarkedForDeletionIs(zombie);
  }

protected:
  /// Holds the wrapper for the call, since a reactor may drop it.
  template <Notifying A> void forward(A, auto const&... key) {
    if (wrapper_ && wrapper_->wantsChanges())
      A::call(static_cast<typename X::GenericIf_&>(*vyxReactorAdapter()), key...);
  }

private:
  void vyxOnUnbound() noexcept override {
    if (wrapper_)
      wrapper_->forgetEntity();
  }

  template <class... A> static std::tuple<PendingChanges<A>...> slotsFor(AttributeList<A...>);

  Wrapper* wrapper_;
  decltype(slotsFor(AttributesOf<X>{})) pending_;
};

} // namespace Aaa

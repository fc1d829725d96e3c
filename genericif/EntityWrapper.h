/*
 * Lets generic callers read, write and iterate an entity's attributes by id, and passes the
 * entity's changes on to a generic notifiee. A request enters through attributeOp, which finds the
 * descriptor with that id and runs its typed operation, while cursors come from start. Changes
 * travel the other way: the adapter hears the entity and calls a handler, and onChange either
 * reports at once or leaves the change in the adapter's pending slot until handleNotification
 * collects it. Wrapper and adapter must agree on entity, activity and zombie state, so their
 * setters update both.
 */
#pragma once

#include "genericif/Adapter.h"
#include "genericif/Position.h"

#include <Vyx/core/detail/FrameworkKeys.h>
#include <Vyx/reflect/GenericIfEntity.h>

namespace Aaa {

/// The base of `X::GenericIf_` for an entity type X.
template <class X> class EntityWrapper : public Vyx::GenericIfEntity {
  using Self = typename X::GenericIf_;
  using Attributes = AttributesOf<X>;

public:
  EntityWrapper(Vyx::Ptr<X> const& entity, bool isConst) : GenericIfEntity(isConst) {
    // The factory takes this as a counted pointer, and hold keeps its release from destroying a
    // half-built wrapper. The adapter must exist before notifierIs, which uses it.
    Hold const hold(*this);
    adapter_ = Adapter<X>::GenericIf_Adapter_Is(entity, this);
    EntityWrapper::notifierIs(entity);
  }
  // The adapter may be held elsewhere and live on, so it is cut off from both entity and wrapper.
  ~EntityWrapper() override {
    isWeakReferenceIs(false);
    adapter_->notifierIs(nullptr);
    adapter_->vyxReactorAdapterIs(nullptr);
  }

  static Answer genericIfListConstructor(KeyOperand const& list) {
    auto const make = [](auto const&... arguments) { return Vyx::makePtr<X>(arguments...); };
    return Vyx::wrap(std::apply(make, ArgumentList(list.get()).take<X>(Schema<X>::shortName)));
  }

  Vyx::VyxType* type() const final { return X::_fwkType(); }
  // The copy gets an adapter of its own, so deferred changes are not carried over.
  Answer clone() final { return new Self(obj(), isConst()); }
  // The static casts hold because notifierIs lets in nothing but an X.
  X const* obj() const final { return static_cast<X const*>(rawNotifier()); }
  X* obj() final { return static_cast<X*>(rawNotifier()); }

  /// Anything but an X leaves the wrapper without an entity.
  void notifierIs(Vyx::Ptr<PtrInterface const> const& notifier) final {
    adapter_->notifierIs(notifier);
    hold(dynamic_cast<X const*>(notifier.get()));
    NotifieeConst::isRegisteredNotifieeIs(false);
  }
  /// The entity is being destroyed, which only a wrapper that was made weak can witness.
  void onEntityGone() { forgetNotifier(); }
  using GenericIfEntity::onZeroReferences; // its adapter passes it on

  void hasNotificationActiveIs(bool active) final {
    if (active == hasNotificationActive())
      return;
    GenericIfEntity::hasNotificationActiveIs(active);
    adapter_->hasNotificationActiveIs(active);
  }
  void vyxDoZombieReactors(bool zombie) final {
    if (zombie == vyxMarkedForDeletion())
      return;
    adapter_->vyxDoZombieReactors(zombie);
    vyxMarkedForDeletionIs(Vyx::frameworkKey(), zombie);
  }

  // Requests

  Vyx::AttributeId attributeId(Vyx::String8 name) const final {
    Vyx::Ptr<Vyx::VyxAttr> const attr = describedAttr(*this, name);
    return attr ? attr->attributeId() : GenericIfEntity::attributeId(name);
  }

  Answer attributeOp(Op const& op, KeyOperand const& key, Answer const& value) final {
    requireAllowed(op);
    Vyx::Ptr<X> const owner = &entity(); // a notifiee may drop this wrapper
    return operateOn(*owner, op.attributeId, {op.opId, isConst(), key.get(), value.get()},
                     [&] { return GenericIfEntity::attributeOp(op, key, value); });
  }

  AttributeIteratorConst attributeIteratorConst(Vyx::AttributeId id) const final {
    return start(id);
  }
  AttributeIteratorConst attributeIteratorKeyConst(Vyx::AttributeId id,
                                                   KeyOperand const& key) const final {
    return start(id, key);
  }

protected:
  // What the handlers `onX()` and `onX(key)` do

  template <Single A> void onChange(A attr) {
    if (!vyxOnAttribute(A::id))
      report(attr, false);
  }
  template <Keyed A> void onChange(A attr, typename A::Key key) {
    PendingChanges<A>& pending = adapter_->pending(attr);
    // Stored before asking whether to defer, since report later needs the last key; count tells it
    // how many changes waited.
    pending.lastKey = std::move(key);
    if (!vyxOnAttribute(A::id, &pending.count))
      onAttribute(A::id, Vyx::wrap(pending.lastKey, isConst()));
  }
  /// A change of a whole collection is never deferred.
  template <Keyed A> void onChange(A) { onAttribute(A::id); }

private:
  X& entity() const {
    if (!obj()) [[unlikely]]
      throwWrongType();
    return *const_cast<X*>(obj());
  }

  Answer fwkKey() const final {
    if constexpr (HasKey<X>)
      return Vyx::wrap(entity().fwkKey(), isConst());
    else
      return nullptr;
  }

  AttributeIteratorConst start(Vyx::AttributeId id, auto const&... key) const {
    X const& owner = entity();
    AttributeIteratorConst cursor;
    bool const found = Attributes::anyOf([&]<class A>(A) {
      // Position exists only for keyed attributes, so for others the branch must be dropped at
      // compile time.
      if constexpr (Keyed<A>)
        if (A::id == id)
          cursor = {*this, std::make_unique<Position<A>>(owner, key...)};
      return Keyed<A> && A::id == id;
    });
    return found ? std::move(cursor) : GenericIf::attributeIteratorConst(id);
  }

  void handleNotification(Vyx::AttributeId pending) final {
    bool const forced = pending == allCollections;
    // With allCollections a collection is reported as a whole even if nothing waited, with
    // changedCollections only if changes did.
    bool const all = forced || pending == changedCollections;
    Attributes::forEach([&]<class A>(A attr) {
      if constexpr (Notifying<A>)
        if (all || A::id == pending) {
          redispatch(A::id);
          report(attr, forced);
        }
    });
  }

  template <Single A> void report(A, bool) {
    if (!Is<A, Kind::Hidden>)
      onAttribute(A::id);
  }
  /// One waiting change is reported with its key, several as a change of the whole.
  template <Keyed A> void report(A attr, bool forced) {
    PendingChanges<A>& pending = adapter_->pending(attr);
    // Cleared before reporting, so that a change made by the notifiee counts afresh. A count of 3
    // reports the whole, 1 the last key, and 0 nothing unless forced.
    std::uint8_t const count = std::exchange(pending.count, 0);
    if (forced || count > 1)
      onAttribute(A::id);
    else if (count == 1)
      onAttribute(A::id, Vyx::wrap(pending.lastKey, isConst()));
  }

  // Used without null checks, so it must stay set for the wrapper's whole life.
  Vyx::Ptr<Adapter<X>> adapter_;
};

} // namespace Aaa

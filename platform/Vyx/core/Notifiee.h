// The bases of every entity type's reactor interface.
//
//   struct ShellWatcher : Aaa::Config::Notifiee {
//     void onShell() override { std::cout << notifier()->shell() << '\n'; }
//   };
//   auto watcher = Vyx::makePtr<ShellWatcher>();
//   watcher->notifierIs(config);
//   watcher->isRegisteredNotifieeIs(true);
#pragma once

#include <Vyx/core/Entity.h>

namespace Vyx {

/// Hears of an entity's changes exactly while it is both bound to it and registered.
///
/// Attribute-log adapters stand at the head of the entity's list, the latest first. All others
/// follow in the order in which they were linked. When the entity ends, they are unbound.
class VYX_API Entity::NotifieeConst : public PtrInterface::NotifieeConst {
public:
  ~NotifieeConst() override;

  void isRegisteredNotifieeIs(bool registered) const override;
  /// The name of the entity; empty when unbound.
  String8 name() const override;
  /// Binds to an entity. An empty pointer, or an object of another type, unbinds.
  void notifierIs(Ptr<PtrInterface const> const& notifier) override = 0;
  /// Does it listen on behalf of an attribute-log state adapter? Those head the list.
  bool listensForStream() const;

protected:
  NotifieeConst() = default;

  Entity* entity() const { return static_cast<Entity*>(rawNotifier()); }
  /// `next` must be of the type whose hooks this notifiee has, or null.
  void bind(Entity const* next);

private:
  friend class Entity;
  friend class ListRaw<NotifieeConst>;

  /// The entity has ended.
  virtual void vyxOnUnbound() noexcept {}

  void join(bool atHead);
  void leave();

  NotifieeConst* next_ = nullptr;
};

/// The base of `X::NotifieeConst`.
template <class X> class VYX_API NotifieeConstOf : public Entity::NotifieeConst {
public:
  using Notifier = X;

  void notifierIs(Ptr<PtrInterface const> const& notifier) override {
    bind(dynamic_cast<X const*>(notifier.get()));
  }
  Ptr<X const> notifier() const { return static_cast<X const*>(entity()); }
};

/// `X::Notifiee`: an `X::NotifieeConst` that may change its entity.
template <class Const> class VYX_API Notifiee : public Const {
public:
  Ptr<typename Const::Notifier> notifier() const {
    return static_cast<typename Const::Notifier*>(this->entity());
  }
};

} // namespace Vyx

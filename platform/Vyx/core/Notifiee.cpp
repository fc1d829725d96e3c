#include <Vyx/core/Notifiee.h>

namespace Vyx {

Entity::NotifieeConst::~NotifieeConst() { leave(); }

String8 Entity::NotifieeConst::name() const { return entity() ? entity()->name() : Name(); }

void Entity::NotifieeConst::isRegisteredNotifieeIs(bool registered) const {
  if (registered == isRegisteredNotifiee())
    return;
  bool const atHead = registered && entity() && listensForStream();
  auto& self = const_cast<NotifieeConst&>(*this);
  self.leave();
  PtrInterface::NotifieeConst::isRegisteredNotifieeIs(registered);
  self.join(atHead);
}

void Entity::NotifieeConst::bind(Entity const* next) {
  if (next == entity())
    return;
  bool const atHead = next && isRegisteredNotifiee() && listensForStream();
  // The previous entity may end here, but not before the lists are in order.
  Ptr<Entity const> const previous = isWeakReference() ? nullptr : entity();
  leave();
  hold(next);
  join(atHead);
}

bool Entity::NotifieeConst::listensForStream() const {
  Hold const hold(*this); // notifiees bind themselves in their constructors
  Ptr<PtrInterface::NotifieeConst> const reactor = vyxReactor();
  return reactor && reactor->isStreamAdapter();
}

void Entity::NotifieeConst::join(bool atHead) {
  if (!entity())
    return;
  if (!isRegisteredNotifiee())
    next_ = std::exchange(entity()->parked_, this);
  else if (atHead)
    entity()->notifiees_.pushFront(*this);
  else
    entity()->notifiees_.pushBack(*this);
}

void Entity::NotifieeConst::leave() {
  if (!entity())
    return;
  if (isRegisteredNotifiee()) {
    entity()->notifiees_.remove(*this);
    return;
  }
  NotifieeConst** link = &entity()->parked_;
  while (*link != this)
    link = &(*link)->next_;
  *link = next_;
}

} // namespace Vyx

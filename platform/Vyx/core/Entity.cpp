#include <Vyx/core/Entity.h>

#include <Vyx/core/Notification.h>
#include <Vyx/core/TextForm.h>
#include <Vyx/core/detail/FrameworkKeys.h>

namespace Vyx {

Entity::~Entity() { vyxDissolveNotifiees(frameworkKey()); }

void Entity::zeroReferencesIs(bool) {
  notify(*this, FrameworkAttr::zeroReferences, &NotifieeConst::onZeroReferences);
}

String8 Entity::fullName() const {
  Ptr<Entity const> const owner = parent();
  return owner ? concat({owner->fullName().view(), "/", name().view()}) : name();
}

String8 Entity::attributeString(AttributeId id) const { return format("attribute(%d)", id); }

void Entity::vyxDissolveNotifiees(FrameworkKey) noexcept {
  while (NotifieeConst* notifiee = parked_ ? parked_ : notifiees_.first()) {
    Hold const hold(*notifiee);
    notifiee->leave();
    notifiee->forgetNotifier();
    notifiee->vyxOnUnbound();
  }
}

} // namespace Vyx

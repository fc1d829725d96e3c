#include <Vyx/core/NotifieeBase.h>

namespace Vyx {

void PtrInterface::NotifieeConst::hasNotificationActiveIs(bool active) {
  if (active == hasNotificationActive())
    return;
  PtrInterface::hasNotificationActiveIs(active);
  if (!active)
    flags_.set(Flag::wasRegistered, registered_);
  if (flags_.any(Flag::wasRegistered))
    isRegisteredNotifieeIs(active);
}

void PtrInterface::NotifieeConst::isWeakReferenceIs(bool weak) {
  if (std::exchange(weak_, weak) == weak || !notifier_)
    return;
  if (weak)
    notifier_->referencesDec();
  else
    notifier_->referencesInc();
}

void PtrInterface::NotifieeConst::hold(PtrInterface const* notifier) {
  PtrInterface const* const previous = std::exchange(notifier_, notifier);
  if (weak_)
    return;
  if (notifier)
    notifier->referencesInc();
  if (previous)
    previous->referencesDec();
}

} // namespace Vyx

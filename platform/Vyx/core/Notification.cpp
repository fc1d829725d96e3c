#include <Vyx/core/Notification.h>

#include <new>

namespace Vyx {

std::unique_ptr<SnapshotIterator::Slot[]>
SnapshotIterator::overflowFor(ListRaw<Entity::NotifieeConst> const& list, Room& room,
                              AttributeId id) {
  try {
    return std::make_unique_for_overwrite<Slot[]>(list.count());
  } catch (std::bad_alloc const&) {
    Slot* end = room.data();
    for (Entity::NotifieeConst* each = list.first(); each && end != room.data() + room.size();
         each = list.next(*each))
      *end++ = {each, each->referencesInc() > 1};
    for (Slot* slot = room.data(); slot != end; ++slot) {
      try {
        if (slot->notifiee->references() > 1 || !slot->owned)
          slot->notifiee->onNotificationException(id);
      } catch (...) {
        // each must hear of it; the failure itself leaves below
      }
      slot->notifiee->referencesDec(slot->owned);
    }
    throw;
  }
}

} // namespace Vyx

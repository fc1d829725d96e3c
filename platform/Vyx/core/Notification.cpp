#include <Vyx/core/Notification.h>

#include <algorithm>
#include <new>

namespace Vyx {

std::unique_ptr<SnapshotIterator::Slot[]>
SnapshotIterator::overflowFor(ListRaw<Entity::NotifieeConst> const& list, Room& room,
                              AttributeId id) {
  auto const held = [](Entity::NotifieeConst* notifiee) -> Slot {
    return {notifiee, notifiee && notifiee->referencesInc() > 1};
  };
  // Tells the notifiee, unless it has lost all its owners meanwhile, and lets it go.
  auto const tell = [id](Slot const& slot) {
    try {
      if (slot.notifiee->references() > 1 || !slot.owned)
        slot.notifiee->onNotificationException(id);
    } catch (...) {
      // each must hear of it; the failure itself leaves afterwards
    }
    slot.notifiee->referencesDec(slot.owned);
  };
  try {
    return std::make_unique_for_overwrite<Slot[]>(list.count());
  } catch (std::bad_alloc const&) {
    // They hear of it a roomful at a time, and each roomful holds the notifiee at which the next
    // one begins, so that no link is left out, however many there are.
    Slot next = held(list.first());
    while (next.notifiee) {
      Slot* end = room.data();
      *end++ = next;
      Entity::NotifieeConst* each = list.next(*next.notifiee);
      for (; each && end != room.data() + room.size(); each = list.next(*each))
        *end++ = held(each);
      next = held(each);
      std::for_each(room.data(), end, tell);
      // A notifiee that left the list meanwhile leads nowhere, and the walk ends there.
      bool listed = false;
      for (Entity::NotifieeConst* member = list.first(); member && !listed;
           member = list.next(*member))
        listed = member == next.notifiee;
      if (next.notifiee && !listed) {
        next.notifiee->referencesDec(next.owned);
        next = {nullptr, false};
      }
    }
    throw;
  }
}

} // namespace Vyx

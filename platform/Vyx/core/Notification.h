// How an entity tells its notifiees of a change.
#pragma once

#include <Vyx/core/Notifiee.h>

#include <array>
#include <memory>
#include <new>

namespace Vyx {

/// Holds the notifiees that were registered at one moment and visits them in list order.
/// It passes over a later one that has meanwhile lost all its owners.
class SnapshotIterator {
public:
  struct Slot {
    Entity::NotifieeConst* notifiee;
    bool owned; // false for one that is under construction or lives on the stack
  };
  /// Room for the usual number of notifiees. It lies outside the iterator, which thus stays in
  /// registers across the hooks instead of being stored and loaded around each call.
  using Room = std::array<Slot, 8>;

  SnapshotIterator(ListRaw<Entity::NotifieeConst> const& list, Room& room, AttributeId id) {
    if (list.count() > room.size()) [[unlikely]]
      overflow_ = overflowFor(list, room, id);
    Slot* slot = current_ = overflow_ ? overflow_.get() : room.data();
    for (Entity::NotifieeConst* each = list.first(); each; each = list.next(*each))
      (slot++)->notifiee = each;
    end_ = slot;
    // Counting in a pass of its own keeps the stores out of the chase through the list, which
    // they slowed down by half. Stores reach the cache in program order, so counting from the
    // end holds them all back until the chase has read the last link.
    for (slot = end_; slot-- != current_;)
      slot->owned = slot->notifiee->referencesInc() > 1;
  }
  SnapshotIterator(SnapshotIterator const&) = delete;
  SnapshotIterator& operator=(SnapshotIterator const&) = delete;
  // Inlined, so that what cleans up after a hook's exception does not take the iterator's address.
  [[gnu::always_inline]] ~SnapshotIterator() {
    while (*this)
      release();
  }

  explicit operator bool() const { return current_ != end_; }
  /// The notifiee that is being called, and the end of those to come.
  Slot const* current() const { return current_; }
  Slot const* end() const { return end_; }
  Entity::NotifieeConst& operator*() const { return *current_->notifiee; }
  void operator++() {
    do
      release();
    while (*this && current_->notifiee->references() == 1 && current_->owned);
  }

private:
  /// Room for a long list. Without it, every notifiee hears of the failure as if its hook had
  /// raised it, and then it leaves: none of them may go on as if the change had not been made.
  VYX_API static std::unique_ptr<Slot[]> overflowFor(ListRaw<Entity::NotifieeConst> const& list,
                                                     Room& room, AttributeId id);

  [[gnu::always_inline]] void release() {
    Slot const slot = *current_++;
    slot.notifiee->referencesDec(slot.owned);
  }

  Slot* current_;
  Slot* end_;
  std::unique_ptr<Slot[]> overflow_;
};

namespace Detail {

template <class... Key> using Hook = void (Entity::NotifieeConst::*)(Key...);

template <class... Key>
[[gnu::always_inline]] inline void callHook(Entity::NotifieeConst& notifiee, AttributeId id,
                                            Hook<Key...> hook, Key const&... key) {
  try {
    (notifiee.*hook)(key...);
  } catch (...) {
    notifiee.onNotificationException(id);
  }
}

// One instance of each of these serves all attributes with the same key type.

template <class... Key>
[[gnu::noinline]] void callOnly(Entity::NotifieeConst& only, AttributeId id, Hook<Key...> hook,
                                Key... key) {
  PtrInterface::Hold const hold(only);
  callHook<Key...>(only, id, hook, key...);
}

/// After a failed allocation ended the walk at `slot`, calls the hook on the attribute-log
/// adapters behind it, which head the list: each hears of the change, or closes its link if memory
/// runs out there too. What they raise is dropped, since the first failure is the one that leaves.
/// So one that refuses the change, as a read-only mount does, could not tell the host: it hears of
/// the failed allocation instead, and closes its link as if memory had run out there as well.
///
/// A link that a host's handler let go meanwhile is passed over before anything else is asked of
/// it: once its adapter has ended, it no longer looks like a link, and would end the calls early.
template <class... Key>
[[gnu::noinline, gnu::cold]] void
tellTheLinksBehind(SnapshotIterator::Slot const* slot, SnapshotIterator::Slot const* end,
                   AttributeId id, Hook<Key...> hook, Key const&... key) {
  while (++slot != end) {
    if (slot->notifiee->references() == 1 && slot->owned)
      continue; // only the snapshot still holds it
    if (!slot->notifiee->listensForStream())
      break; // the host's own notifiees follow the links
    bool refused = false;
    try {
      callHook<Key...>(*slot->notifiee, id, hook, key...);
    } catch (std::bad_alloc const&) {
      // it has closed
    } catch (...) {
      refused = true;
    }
    if (refused) {
      try {
        slot->notifiee->onNotificationException(id); // with the failed allocation at hand
      } catch (...) {
        // it has closed
      }
    }
  }
}

template <class... Key>
[[gnu::noinline]] void walk(Entity const& entity, AttributeId id, Hook<Key...> hook, Key... key) {
  // A hook may drop the entity's last reference, and the later notifiees must still find it.
  PtrInterface::Hold const hold(entity);
  SnapshotIterator::Room room;
  SnapshotIterator it(entity.notifiees(), room, id);
  try {
    for (; it; ++it)
      callHook<Key...>(*it, id, hook, key...);
  } catch (std::bad_alloc const&) {
    // No link may stay open without the change; the notifiees after the links are passed over,
    // as after any exception that ends a walk.
    tellTheLinksBehind<Key...>(it.current(), it.end(), id, hook, key...);
    throw;
  }
}

} // namespace Detail

/// Calls `hook` on a snapshot of the entity's notifiees, all of which must be an `Interface`.
/// What a hook raises goes to that notifiee's `onNotificationException(id)`; what that raises ends
/// the walk, except that after std::bad_alloc the attribute-log adapters behind it are still
/// called.
template <class Interface, class... Key>
void notify(Entity const& entity, AttributeId id, void (Interface::*hook)(Key...),
            std::type_identity_t<Key> const&... key) {
  auto const& list = entity.notifiees();
  auto const anyHook = static_cast<Detail::Hook<Key...>>(hook);
  if (list.empty())
    return;
  if (list.count() == 1)
    Detail::callOnly<Key...>(*list.first(), id, anyHook, key...);
  else
    Detail::walk<Key...>(entity, id, anyHook, key...);
}

} // namespace Vyx

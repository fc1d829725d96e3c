// The readers of children and of deletions.
//
// A child's entity id is only peeked here. The parent's own change handler, which finds the
// handling-input mark set, reads it and binds the child's adapter to it.
#pragma once

#include "attrlog/reader/Value.h"

namespace Aaa::AttrLog {

/// Removes a member on the peer's word, without writing that back.
template <Notifying A> void removeForPeer(A, AdapterOf<A>& adapter, auto const&... key) {
  InputMark const mark(adapter);
  [[maybe_unused]] auto const removed = A::del(adapter.entity(), key...);
  // A child that something still names lives on, and must not stay mute.
  if constexpr (Owning<A>)
    if (removed && adapter.nboAttrLogOut())
      if (Ptr<AnyAdapter> const child =
              AnyAdapter::of(removed->vyxNboAttrLogSa(adapter.nboAttrLogOut())))
        child->vyx_bitSet().clear(Flag::resyncMark);
}

template <Notifying A> void readDeletion(A attr, AdapterOf<A>& adapter, Record const& record) {
  auto const remove = [&](auto const&... key) {
    record.applies() ? removeForPeer(attr, adapter, key...) : A::call(adapter.named(), key...);
  };
  if constexpr (Keyed<A>)
    remove(readChecked<typename A::Key>(record));
  else
    remove();
}

// A notifiee may bind the adapter elsewhere while the record is applied, which closes the link.
// What follows its hooks is therefore applied to the entity that the record addresses, which the
// caller holds, not to the adapter's entity.

template <Owning A> Held<A> findOrCreate(A, typename A::Owner& entity, auto const& arguments) {
  return std::apply([&](auto const&... each) { return A::set(entity, each...); }, arguments);
}

/// Puts a new child in the place of one that stands for another entity.
template <Owning A>
Held<A> replaceChild(A attr, AdapterOf<A>& adapter, auto const& arguments, auto const&... key) {
  typename A::Owner& entity = adapter.entity();
  removeForPeer(attr, adapter, key...);
  InputMark const mark(adapter);
  return findOrCreate(attr, entity, arguments);
}

/// The demultiplexer of a record that is being applied.
inline Vyx::ValidPtr<Vyx::NboAttrLog::Demuxer> demuxerOf(Record const& record) {
  return record.in().demuxer();
}

template <Is<Kind::Children> A>
Held<A> applyChild(A attr, AdapterOf<A>& adapter, Record const& record, auto const& arguments) {
  auto const& key = std::get<0>(arguments);
  EntityId const id = record.in().peekEntityId();
  typename A::Owner& entity = adapter.entity();
  Held<A> const present = A::get(entity, key);
  auto const demuxer = demuxerOf(record);
  demuxer->checkAnnouncement(Vyx::frameworkKey(), present.get(), id);
  if (demuxer->checkEphemeralEntityDeletion(Vyx::frameworkKey(), present.get(), id))
    return replaceChild(attr, adapter, arguments, key);
  Held<A> child = findOrCreate(attr, entity, arguments);
  if (adapter.vyx_bitSet().any(Flag::handlingInput))
    A::call(adapter.named(), key); // the child was there, so nobody has been notified
  return child;
}

template <Is<Kind::Children> A> void read(A attr, AdapterOf<A>& adapter, Record const& record) {
  auto const arguments = readArguments<typename A::Value>(record.in());
  auto const& key = std::get<0>(arguments);
  record.skipToKeyEnd();
  if (!record.applies())
    return A::call(adapter.named(), key);
  Held<A> child;
  try {
    child = applyChild(attr, adapter, record, arguments);
  } catch (Vyx::NameInUseException const&) {
    if (!adapter.vyx_bitSet().any(Flag::handlingInput))
      throw; // from a notifiee: the child is bound already, and its id is spent
    child = replaceChild(attr, adapter, arguments, key);
  }
  child->vyxMarkedForDeletionIs(Vyx::frameworkKey(), false);
  tellOwner(adapter, Mode::data);
}

template <Is<Kind::Child> A> void read(A attr, AdapterOf<A>& adapter, Record const& record) {
  auto const arguments = readArguments<typename A::Value>(record.in());
  record.skipToKeyEnd();
  if (!record.applies())
    return A::call(adapter.named());
  EntityId const id = record.in().peekEntityId();
  auto const demuxer = demuxerOf(record);
  typename A::Owner& entity = adapter.entity();
  demuxer->checkAnnouncement(Vyx::frameworkKey(), A::field(entity).get().get(), id);
  findOrCreate(attr, entity, arguments);
  if (adapter.vyx_bitSet().any(Flag::handlingInput)) { // the child was there
    if (demuxer->checkEphemeralEntityDeletion(Vyx::frameworkKey(), A::get(entity).get(), id))
      replaceChild(attr, adapter, arguments);
    else
      A::call(adapter.named());
  }
  tellOwner(adapter, Mode::data);
}

} // namespace Aaa::AttrLog

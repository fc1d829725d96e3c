// Transactions. A begin marks every member, each record of the peer takes one mark off, and a
// commit removes what is still marked.
#pragma once

#include "attrlog/reader/Child.h"

namespace Aaa::AttrLog {

/// A child carries the mark on its adapter, any other member on its entry.
template <class Member> void markStale(OutPtr const& out, Member& member) {
  if constexpr (!ModelEntity<Member>)
    member.vyxMarkedForDeletionIs(Vyx::frameworkKey(), true);
  else if (auto const adapter = adapterOn(out, member))
    adapter->vyx_bitSet().set(Flag::resyncMark);
}

template <class Member> bool isStale(OutPtr const& out, Member& member) {
  if constexpr (ModelEntity<Member>) {
    auto const adapter = adapterOn(out, member);
    return !adapter || adapter->vyx_bitSet().any(Flag::resyncMark);
  } else {
    return member.vyxMarkedForDeletion();
  }
}

/// Passes over the collection until a pass changes nothing.
template <Keyed A> void sweep(A attr, AdapterOf<A>& adapter, Transaction type) {
  constexpr int mostPasses = 16; // a notifiee could put back for ever what a pass removes
  auto const& entity = adapter.entity();
  OutPtr const& out = adapter.nboAttrLogOut(); // empties if a notifiee unmounts the entity
  for (int pass = 0; pass < mostPasses; ++pass) {
    auto const& members = A::get(entity);
    std::uint32_t const before = members.changeCount();
    for (auto it = members.begin(); it && out; ++it) {
      if (type == Transaction::begin)
        markStale(out, **it);
      else if (type == Transaction::commit && isStale(out, **it))
        removeForPeer(attr, adapter, typename A::Key(it->fwkKey()));
    }
    if (A::get(entity).changeCount() == before)
      return;
  }
}

template <class A> void transact(A attr, AdapterOf<A>& adapter, Transaction type) {
  if constexpr (Is<A, Kind::Text>) {
    if (type != Transaction::begin)
      adapter.flowIn().dropPartial(A::id);
  } else if constexpr (Is<A, Kind::Child>) {
    // A single child is marked, but never swept.
    if (Held<A> const child = A::get(adapter.entity()); child && type == Transaction::begin)
      markStale(adapter.nboAttrLogOut(), *child);
  } else if constexpr (Keyed<A>) {
    if (Is<A, Kind::TextMap> && type == Transaction::abort && !adapter.flowIn().idle())
      adapter.flowIn().dropPartial(A::id);
    else
      sweep(attr, adapter, type);
  }
}

} // namespace Aaa::AttrLog

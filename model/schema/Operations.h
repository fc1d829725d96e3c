// What the entities' mutators do, once for each kind of attribute.
#pragma once

#include "model/schema/Constraints.h"

#include <Vyx/core/Notification.h>
#include <Vyx/core/detail/FrameworkKeys.h>

namespace Aaa::Operations {

template <class A> using Owner = typename A::Owner;
template <class A> using Key = typename A::Key;
template <class A> using EntryPtr = Vyx::Ptr<typename A::Entry>;

template <Notifying A> void notify(A, Owner<A>& owner, auto const&... key) {
  Vyx::notify(owner, A::id, A::hook, key...);
}

/// Counts a change and tells of it.
template <Single A> void changed(A attr, Owner<A>& owner) {
  owner.vyxCountChange();
  notify(attr, owner);
}
template <Keyed A> void changed(A, Owner<A>& owner, Key<A> const& key) {
  owner.vyxCountChange();
  A::announce(owner, key);
}

// Scalars, texts and references

template <Single A> void assign(A attr, Owner<A>& owner, Held<A> value) {
  if (A::field(owner) == value)
    return;
  constrain(attr, value);
  A::field(owner) = std::move(value);
  changed(attr, owner);
}

// Everything that has a key

template <Keyed A> Held<A> lookUp(A attr, Owner<A> const& owner, Key<A> const& key) {
  return heldBy(attr, A::get(owner).find(key));
}

/// `entry` may be null, or gone already.
template <Keyed A> Held<A> remove(A attr, Owner<A>& owner, typename A::Entry* entry) {
  EntryPtr<A> const removed = A::field(owner).remove(entry);
  if (!removed)
    return {};
  owner.vyxCountChange();
  if constexpr (Owning<A>)
    removed->parentIs(Vyx::frameworkKey(), nullptr);
  A::announce(owner, removed->fwkKey());
  return heldBy(attr, removed.get());
}

template <Keyed A> Held<A> removeKey(A attr, Owner<A>& owner, Key<A> const& key) {
  return remove(attr, owner, A::field(owner).find(key));
}

template <Keyed A> Held<A> removeAt(A attr, Owner<A>& owner, typename A::Collection::Iterator& it) {
  if constexpr (Is<A, Kind::Queue>)
    return it ? removeKey(attr, owner, it->key()) : Held<A>();
  else
    return remove(attr, owner, (*it).get());
}

template <Keyed A> void removeAll(A, Owner<A>& owner) {
  Vyx::PtrInterface::Hold const hold(owner); // a notifiee may drop the last reference
  for (auto it = A::field(owner).begin(); it; ++it)
    A::del(owner, it);
}

// Maps, indexes and the queue

template <Keyed A, class... Fields> EntryPtr<A> insert(A, Owner<A>& owner, Fields&&... fields) {
  auto entry = Vyx::makePtr<typename A::Entry>(std::forward<Fields>(fields)...);
  A::field(owner).insert(*entry);
  return entry;
}

template <Keyed A> void put(A attr, Owner<A>& owner, Key<A> const& key, Held<A> value) {
  auto* const entry = A::field(owner).find(key);
  if (entry && entry->value() == value)
    return;
  if constexpr (Is<A, Kind::Index>)
    if (!value)
      return void(remove(attr, owner, entry));
  if (entry)
    entry->vyxValueIs(std::move(value));
  else if constexpr (Is<A, Kind::SelfIndex>)
    insert(attr, owner, std::move(value));
  else
    insert(attr, owner, key, std::move(value));
  changed(attr, owner, key);
}

template <Is<Kind::SelfIndex> A> void file(A attr, Owner<A>& owner, Held<A> const& member) {
  constrain(attr, member);
  put(attr, owner, member->id(), member);
}

template <Is<Kind::Queue> A>
void putAt(A attr, Owner<A>& owner, Key<A> index, Held<A> const& value) {
  if (auto* const entry = A::field(owner).find(index)) {
    bool const withinCount = index < A::get(owner).size();
    if (withinCount && entry->value() == value)
      return;
    entry->vyxValueIs(value);
  } else {
    insert(attr, owner, index, value);
  }
  changed(attr, owner, index);
}

template <Is<Kind::Queue> A> void append(A attr, Owner<A>& owner, Held<A> const& value) {
  A::field(owner).requireRoom();
  Key<A> const index = A::field(owner).appendIndex();
  insert(attr, owner, index, value);
  changed(attr, owner, index);
}

// Children

template <Owning A> Held<A> create(A, Owner<A>& owner, auto const&... arguments) {
  Vyx::PtrInterface::Hold const hold(owner); // a derived class may call this from its constructor
  auto child = Vyx::makePtr<typename A::Value>(arguments...);
  child->parentAttrIdIs(Vyx::frameworkKey(), A::id);
  if constexpr (Keyed<A>)
    A::field(owner).insert(*child);
  child->parentIs(Vyx::frameworkKey(), &owner);
  return child;
}

template <Is<Kind::Children> A>
Held<A> findOrCreate(A attr, Owner<A>& owner, Key<A> const& key, auto const&... more) {
  if (Held<A> found = A::field(owner).find(key)) {
    (requireSameArgument(*found, more), ...);
    owner.vyxCountChange();
    return found;
  }
  Held<A> child = create(attr, owner, key, more...);
  changed(attr, owner, key);
  return child;
}

template <Is<Kind::Child> A> Held<A> createStray(A attr, Owner<A>& owner, auto const&... name) {
  Held<A> child = create(attr, owner, name...);
  A::field(owner).strayIs(child);
  return child;
}

template <Is<Kind::Child> A> Held<A> keepOrReplace(A attr, Owner<A>& owner, auto const&... name) {
  if (Held<A> present = A::field(owner).get()) {
    owner.vyxCountChange();
    if (((present->name() == name) && ...))
      return present;
    present->parentIs(Vyx::frameworkKey(), nullptr);
  }
  Held<A> child = create(attr, owner, name...);
  A::field(owner).exchange(child);
  changed(attr, owner);
  return child;
}

template <Is<Kind::Child> A> Held<A> removeChild(A attr, Owner<A>& owner) {
  Held<A> child = A::field(owner).exchange(nullptr);
  if (child) {
    owner.vyxCountChange();
    child->parentIs(Vyx::frameworkKey(), nullptr);
    notify(attr, owner);
  }
  return child;
}

// Whole entities

template <class X> Vyx::String8 attributeString(X const& entity, Vyx::AttributeId id) {
  auto const unnamed = [&] { return entity.Vyx::Entity::attributeString(id); };
  auto const named = [&]<class A>(A) { return Is<A, Kind::Hidden> ? unnamed() : A::name; };
  return AttributesOf<X>::withId(id, named, unnamed);
}

template <Owning A> void removeQuietly(A, Owner<A>& owner, auto&... which) noexcept {
  try {
    A::del(owner, which...);
  } catch (...) {
    // A destructor has no caller to tell, and the other children must go all the same.
  }
}

template <class X> void removeChildren(X& entity) noexcept {
  AttributesOf<X>::forEach([&]<class A>(A) {
    if constexpr (Is<A, Kind::Child>)
      removeQuietly(A{}, entity);
    else if constexpr (Is<A, Kind::Children>)
      for (auto it = A::field(entity).begin(); it; ++it)
        removeQuietly(A{}, entity, it);
  });
}

template <class X> void tearDown(X& entity) noexcept {
  removeChildren(entity);
  entity.vyxDissolveNotifiees(Vyx::frameworkKey());
  removeChildren(entity); // those that a notifiee has added meanwhile
  AttributesOf<X>::forEach([&]<class A>(A) {
    if constexpr (Is<A, Kind::Child>)
      for (auto const& stray : A::field(entity).straysDeq())
        stray->parentIs(Vyx::frameworkKey(), nullptr);
  });
}

} // namespace Aaa::Operations

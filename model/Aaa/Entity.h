// What all entity types have in common. An attribute `x` comes with these operations.
//
// A scalar:
//   x()         the value
//   xIs(v)      if `v` differs: stores it, steps the version and calls onX()
// A map, a collection of children or a queue:
//   x()         the whole collection, for a range `for`; entries answer key() and value()
//   x(k)        the member under `k`; empty if there is none
//   xIs(k, v)   as for a scalar, calling onX(k)
//   xIs(k)      finds the child, which still steps the version, or creates it and calls onX(k)
//   xDel(k)     removes and answers the member, stepping the version and calling onX(k);
//               does nothing if there is none
//   xDel(it)    the same for the member on which an iterator stands
//   xDelAll()   the same for each member in turn
//   newX(...)   the insertion alone, without version step or notification; a key that is taken
//               raises the name-in-use exception
//   xNotify(k)  the notification alone
// A single child:
//   x()         the child; empty if there is none
//   xIs(name)   keeps a child of that name, or puts a new, empty one in its place
//   xDel()      removes and answers the child
//   newX(name)  makes a child that names this entity as its parent, without storing it
//
// Every read accessor steps readCount(). The model calls only the keyed hook of a collection; the
// two without a key are for callers who want to report a change of the whole.
#pragma once

#include <Aaa/fwd.h>

#include <Vyx/collections/HashMap.h>
#include <Vyx/collections/SingleChild.h>
#include <Vyx/core/Notifiee.h>

namespace Aaa {

/// A collection of child entities.
template <class Child, class Key = Vyx::Name> using Children = Vyx::HashMap<Child, Key, Child>;

/// A map of plain values.
template <class Key, class Value>
using ValueMap = Vyx::HashMap<Vyx::MapEntry<Key, Value>, Key, Value>;

/// The base of the entities that a collection holds under their name.
class AAA_API NamedChild : public Vyx::Entity, public Vyx::HashMember {
public:
  Vyx::Name const& fwkKey() const { return storedName(); }

protected:
  explicit NamedChild(Vyx::Name name) : Entity(std::move(name)) {}
  /// Out of line, so that the vtable has its one home in the library, whichever the compiler.
  ~NamedChild() override;
};

} // namespace Aaa

/// What every entity type declares. The destructor removes the children, in the hearing of the
/// notifiees that are still registered.
#define AAA_ENTITY_MEMBERS(X)                                                                      \
  AAA_TYPE_MEMBERS;                                                                                \
  class NotifieeConst;                                                                             \
  using Notifiee = Vyx::Notifiee<NotifieeConst>;                                                   \
  class VYX_HIDDEN VyxNboAttrLogSa;                                                                \
  Vyx::VyxType* fwkType() const override { return _fwkType(); }                                    \
  ~X() override;                                                                                   \
  Vyx::String8 attributeString(Vyx::AttributeId id) const override;                                \
  bool vyxHasAttrLogInterface() const override { return true; }                                    \
  Vyx::ValidPtr<Vyx::Entity::VyxNboAttrLogSa> vyxNboAttrLogSaIs(                                   \
      Vyx::FrameworkKey, Vyx::NotifieeFlags flags, unsigned word, Aaa::OutPtr const& out,          \
      Vyx::PtrInterface* owner) override;                                                          \
  friend struct Aaa::Schema<X>

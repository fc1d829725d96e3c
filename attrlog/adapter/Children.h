// How a parent's adapter mounts and unmounts the adapters of its children.
#pragma once

#include "attrlog/adapter/StateAdapter.h"
#include "model/schema/Arguments.h"
#include "registry/MountChild.h"

namespace Aaa::AttrLog {

/// The `word` with which every child is mounted.
inline constexpr unsigned childWord = 1;

template <Owning A>
void announce(A, AnyAdapter const& parent, typename A::Value const& child, EntityId id) {
  MsgHeader const header{
      .entityId = parent.entityId(), .attributeId = A::id, .role = MsgHeader::instantiation};
  std::apply([&](auto const&... each) { writeRecord(parent.nboAttrLogOut(), header, each..., id); },
             argumentsOf(child));
}

/// Gives the child an adapter on the parent's stream, unless it has one, and announces it.
template <Owning A>
Ptr<AnyAdapter> mountChild(A attr, AnyAdapter const& parent, Vyx::NotifieeFlags flags,
                           typename A::Value& child, unsigned word, Vyx::PtrInterface* owner) {
  Vyx::ValidPtr<Out> const out = parent.nboAttrLogOut();
  Ptr<AnyAdapter> adapter = adapterOn(out, child);
  if (adapter && adapter->isOrphan()) {
    // The peer's copy has no parent and cannot get one: the child must arrive as a new entity.
    adapter->streamDemuxer()->retire(Vyx::frameworkKey(), *std::exchange(adapter, nullptr));
  }
  if (adapter) {
    adapter->vyx_bitSet().notificationFlagsIs(flags);
    if (!flags.any(Flag::noAnnouncement))
      announce(attr, parent, child, adapter->entityId());
    return adapter;
  }
  adapter = AnyAdapter::of(child.vyxNboAttrLogSaIs(Vyx::frameworkKey(), flags, word, out, owner));
  adapter->vyxOnInit();
  try {
    announce(attr, parent, child, adapter->entityId());
  } catch (...) {
    adapter->withdraw();
    throw;
  }
  return adapter;
}

/// Takes the child and its descendants off `out`, and answers its adapter; empty if it had none.
/// The parent's unmount takes them along: if that unmount was the host's, it has closed the link,
/// and no child is left on the stream.
template <class Child> Ptr<AnyAdapter> unmountChild(OutPtr const& out, Ptr<Child> const& child) {
  Ptr<AnyAdapter> adapter = out && child ? adapterOn(out, *child) : nullptr;
  if (!adapter || adapter->isOrphan())
    return nullptr; // an orphan belongs to the mount that named it
  AnyAdapter::OwnUnmount const own(Vyx::frameworkKey(), *adapter);
  adapter->doRemountSelf(nullptr);
  return adapter;
}

template <class X> void unmountChildren(OutPtr const& out, X& entity) {
  AttributesOf<X>::forEach([&]<class A>(A) {
    if constexpr (Is<A, Kind::Child>)
      unmountChild(out, A::get(entity));
    else if constexpr (Is<A, Kind::Children>)
      for (Held<A> const& child : A::field(entity))
        unmountChild(out, A::get(entity, child->fwkKey()));
  });
}

/// Mounts `child` under its parent, if A is the attribute with that name.
template <class A>
bool mountChildByName(A attr, std::string_view name, Vyx::PtrInterface* object, OutPtr const& out) {
  if constexpr (Owning<A>) {
    if (name != A::name)
      return false;
    auto* const child = dynamic_cast<typename A::Value*>(object);
    auto const parent = child ? Vyx::dynamicPtrCast<typename A::Owner>(child->parent()) : nullptr;
    auto const adapter = parent && out ? adapterOn(out, *parent) : nullptr;
    if (!adapter)
      throw Vyx::MountException("the entity is no child of a mounted parent");
    std::uint32_t const flags =
        adapter->vyx_bitSet().value() & Vyx::NotifieeFlags::notificationBitMask() & ~Flag::rootOnly;
    mountChild(attr, *adapter, flags, *child, childWord, adapter->owner());
  }
  return Owning<A>;
}

} // namespace Aaa::AttrLog

template <class X>
bool Aaa::mountChild(Vyx::VyxAttr const& attr, Vyx::PtrInterface* child, OutPtr const& out) {
  return AttributesOf<X>::anyOf(
      [&](auto each) { return AttrLog::mountChildByName(each, attr.name().view(), child, out); });
}

// The writers of children. They announce or delete a child; its own adapter writes its attributes.
#pragma once

#include "attrlog/adapter/Children.h"
#include "attrlog/writer/Gate.h"

namespace Aaa::AttrLog {

/// Mounts a child that the peer has just announced, under the id that is next in the reverse log.
void bindChild(AnyAdapter const& parent, Vyx::Entity& child);

/// `current()` answers the child, or an empty pointer if it has gone.
template <Owning A>
bool writeChild(A attr, AdapterOf<A>& adapter, auto const& current, auto const&... key) {
  bool const fromPeer = adapter.vyx_bitSet().any(Flag::handlingInput);
  Gate const gate = passGate(attr, adapter);
  if (gate == Gate::nothingToSend && fromPeer && adapter.nboAttrLogOut())
    if (Held<A> const child = current())
      bindChild(adapter, *child);
  if (gate != Gate::open)
    return gate == Gate::nothingToSend;
  if (!claimTurn(attr, adapter, key...))
    return false;

  Held<A> const child = current();
  if (!child) {
    writeRecord(adapter.nboAttrLogOut(), {adapter.entityId(), -A::id, Keyed<A>}, key...);
    return true;
  }
  auto const write = [&] {
    Ptr<AnyAdapter> const mounted =
        mountChild(attr, adapter, adapter.childFlags(), *child, childWord, adapter.owner());
    adapter.doFixChildFlags(*mounted);
    // A child that is announced as it is made has nothing to tell yet; any other has.
    if (adapter.inFlowOutStep() || adapter.syncMode() == AnyAdapter::SyncMode::synchronizing)
      mounted->doThis();
  };
  return writeOrStall(attr, adapter, write, key...);
}

template <Is<Kind::Child> A> void write(A attr, AdapterOf<A>& adapter) {
  writeChild(attr, adapter, [&] { return A::get(adapter.entity()); });
}

/// An empty `child` is a deletion.
template <Is<Kind::Children> A>
bool writeElement(A attr, AdapterOf<A>& adapter, typename A::Key const& key, Held<A> const& child) {
  return writeChild(
      attr, adapter, [&] { return child; }, key);
}

} // namespace Aaa::AttrLog

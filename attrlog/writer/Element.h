// The writers of one member of a map, a queue or an index. Each answers whether it is dealt with.
#pragma once

#include "attrlog/writer/Gate.h"

namespace Aaa::AttrLog {

template <Is<Kind::Map, Kind::Queue> A>
bool writeElement(A attr, AdapterOf<A>& adapter, typename A::Key const& key, Held<A> const& value,
                  bool isDelete) {
  if (Gate const gate = passGate(attr, adapter); gate != Gate::open)
    return gate == Gate::nothingToSend;
  if (!claimTurn(attr, adapter, key))
    return false;
  if (isDelete)
    writeRecord(adapter.nboAttrLogOut(), {adapter.entityId(), -A::id}, key);
  else
    writeRecord(adapter.nboAttrLogOut(), {adapter.entityId(), A::id}, key, value);
  return true;
}

/// An empty `target` is a deletion.
template <Indexing A>
bool writeElement(A attr, AdapterOf<A>& adapter, typename A::Key const& key,
                  Held<A> const& target) {
  if (Gate const gate = passGate(attr, adapter); gate != Gate::open)
    return gate == Gate::nothingToSend;
  auto const write = [&] {
    OutPtr const& out = adapter.nboAttrLogOut();
    if (!target)
      writeRecord(out, {adapter.entityId(), -A::id}, key);
    else if constexpr (Is<A, Kind::SelfIndex>)
      writeRecord(out, {adapter.entityId(), A::id}, adapter.entityIdOf(*target));
    else
      writeRecord(out, {adapter.entityId(), A::id}, key, adapter.entityIdOf(*target));
  };
  return claimTurn(attr, adapter, key) && writeOrStall(attr, adapter, write, key);
}

} // namespace Aaa::AttrLog

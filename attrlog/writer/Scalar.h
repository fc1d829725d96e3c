// The writers of plain values and of references.
#pragma once

#include "attrlog/writer/Gate.h"

namespace Aaa::AttrLog {

template <class Value> void writeValue(AnyAdapter const& adapter, AttributeId id, Value value) {
  MsgHeader header{adapter.entityId(), id};
  // An integer, `bool` included, states its own width: a 16-bit one gives a fixed size of 2 and a
  // variable size of 0.
  if constexpr (std::is_integral_v<Value>) {
    header.variableSize = 0;
    header.fixedSize = sizeof value;
  }
  // An enum fails the test above, so its header keeps the sizes it was made with, and the value is
  // handed on as 32 bits whatever its underlying type.
  if constexpr (std::is_enum_v<Value>)
    writeRecord(adapter.nboAttrLogOut(), header, static_cast<std::int32_t>(value));
  else
    writeRecord(adapter.nboAttrLogOut(), header, value);
}

template <Is<Kind::Scalar, Kind::Hidden> A> void write(A attr, AdapterOf<A>& adapter) {
  if (passGate(attr, adapter) == Gate::open && claimTurn(attr, adapter))
    writeValue(adapter, A::id, A::get(adapter.entity()));
}

template <Is<Kind::Reference> A> void write(A attr, AdapterOf<A>& adapter) {
  if (passGate(attr, adapter) != Gate::open || !claimTurn(attr, adapter))
    return;
  writeOrStall(attr, adapter, [&] {
    Held<A> const target = A::get(adapter.entity());
    // A null reference is sent as a default `EntityId`.
    writeValue(adapter, A::id, target ? adapter.entityIdOf(*target) : EntityId());
  });
}

} // namespace Aaa::AttrLog

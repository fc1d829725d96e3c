// The writers of texts, which leave in chunks. Each answers true when nothing is left to send.
#pragma once

#include "attrlog/writer/Gate.h"

namespace Aaa::AttrLog {

/// Writes chunks from `position` on while the stream allows, and saves the rest in the flow-out.
bool sendText(AnyAdapter& adapter, AttributeId id, String8::IteratorConst position);

/// The same for a value in a map. It resumes the value if the flow-out has saved one for this key.
/// A key beyond the limit raises the range exception.
bool sendPair(AnyAdapter& adapter, AttributeId id, String8 const& key, String8 const& value,
              bool isDelete);

template <Is<Kind::Text> A> bool write(A attr, AdapterOf<A>& adapter) {
  if (Gate const gate = passGate(attr, adapter); gate != Gate::open)
    return gate == Gate::nothingToSend;
  auto* const flowOut = adapter.flowOut();
  if (flowOut && !adapter.inFlowOutStep()) {
    flowOut->mark(attr);
    return false;
  }
  bool const resumed = flowOut && flowOut->hasValueIter(A::id);
  if (sendText(adapter, A::id,
               resumed ? flowOut->valueIterDeq() : A::get(adapter.entity()).begin()))
    return true;
  adapter.flowOut()->bitIs(attr, true);
  return false;
}

template <Is<Kind::TextMap> A>
bool writeElement(A attr, AdapterOf<A>& adapter, String8 const& key, String8 const& value,
                  bool isDelete) {
  if (Gate const gate = passGate(attr, adapter); gate != Gate::open)
    return gate == Gate::nothingToSend;
  if (!sendPair(adapter, A::id, key, value, isDelete)) {
    defer(attr, adapter, key);
    return false;
  }
  if (auto* const flowOut = adapter.flowOut())
    flowOut->unmark(attr, key);
  return true;
}

} // namespace Aaa::AttrLog

// The change handler and the flush of a keyed attribute, on top of its kind's element writer.
#pragma once

#include "attrlog/writer/Child.h"
#include "attrlog/writer/Element.h"
#include "attrlog/writer/Text.h"

namespace Aaa::AttrLog {

/// Writes `entry`, or the deletion of `key` if it is null.
template <Keyed A>
bool writeEntry(A attr, AdapterOf<A>& adapter, typename A::Key const& key,
                typename A::Entry* entry) {
  if constexpr (ModelEntity<typename A::Value>)
    return writeElement(attr, adapter, key, heldBy(attr, entry));
  else
    return writeElement(attr, adapter, key, heldBy(attr, entry), entry == nullptr);
}

template <Keyed A> void write(A attr, AdapterOf<A>& adapter, typename A::Key const& key) {
  if (!adapter.nboAttrLogOut())
    return; // nothing to send it to, and maybe no entity: it reads nothing
  // Only the lookup of an entity counts as a read.
  auto const& entity = adapter.entity();
  auto const& members = ModelEntity<typename A::Value> ? A::get(entity) : A::field(entity);
  writeEntry(attr, adapter, key, members.find(key));
}

/// Where a resend goes on. One that has not begun sends its begin marker.
template <Keyed A> typename A::Collection::Iterator resumeResend(A, AdapterOf<A>& adapter) {
  auto const& members = A::field(adapter.entity());
  AnyFlowOut& flowOut = *adapter.flowOut();
  if (flowOut.take(AnyFlowOut::lastValue))
    return members.end();
  if (auto const key = flowOut.bookmarkDeq<typename A::Key>(A::id)) {
    if constexpr (Is<A, Kind::Queue>)
      return members.startAt(*key);
    else
      return members.startAtHash(*key);
  }
  adapter.sendTransactionMarker(A::id, Transaction::begin, 0);
  return members.begin();
}

/// Sends every member between two markers, so that the peer can remove the others. Answers false
/// if it has to pause.
template <Keyed A> bool resend(A attr, AdapterOf<A>& adapter) {
  AnyFlowOut& flowOut = *adapter.flowOut();
  auto const pauseAt = [&](typename A::Entry* entry) {
    entry ? flowOut.bookmarkIs(A::id, entry->fwkKey()) : flowOut.lastValueIs(A::id);
    return false;
  };
  for (auto next = resumeResend(attr, adapter); next;) {
    Ptr<typename A::Entry> const entry = *next;
    if (!adapter.continueFlowOut())
      return pauseAt(entry.get());
    ++next;
    try {
      if (writeEntry(attr, adapter, entry->fwkKey(), entry.get()))
        continue;
    } catch (...) {
      pauseAt((*next).get()); // it would only fail again
      throw;
    }
    // A half-sent text resumes from its saved position; anything else is sent again.
    return pauseAt(flowOut.hasValueIter(A::id) ? (*next).get() : entry.get());
  }
  adapter.sendTransactionMarker(A::id, Transaction::commit, 0);
  return true;
}

/// Writes the keys that changed while they could not be written.
template <MarkedByKey A> bool writeDirtyKeys(A attr, AdapterOf<A>& adapter) {
  auto& keys = adapter.flowOut()->dirtyKeys(attr);
  while (!keys.empty()) {
    if (!adapter.continueFlowOut())
      return false;
    typename A::Key const key = keys.takeNext();
    if (!writeEntry(attr, adapter, key, A::get(adapter.entity()).find(key))) {
      keys.mark(key);
      return false;
    }
  }
  return true;
}

template <Keyed A> bool flushInStep(A attr, AdapterOf<A>& adapter) {
  auto& flowOut = *adapter.flowOut();
  if constexpr (Is<A, Kind::TextMap>)
    if (flowOut.hasValueIter(A::id) &&
        !writeElement(attr, adapter, String8(flowOut.valueIterKey()), {}, false))
      return false;
  if constexpr (MarkedByKey<A>) {
    if (!flowOut.bit(attr) && !resend(attr, adapter))
      return false;
    flowOut.bitIs(attr, true);
    return writeDirtyKeys(attr, adapter);
  } else {
    return resend(attr, adapter);
  }
}

/// Writes what is owed of a collection, and answers whether that was all. Without a flow-out it
/// writes every member, with no markers. With one, only a step writes anything.
template <Keyed A> bool flush(A attr, AdapterOf<A>& adapter) {
  if (Gate const gate = peekGate(attr, adapter); gate != Gate::open)
    return gate == Gate::nothingToSend;
  if (!adapter.flowOut()) {
    for (auto const& entry : A::field(adapter.entity()))
      writeEntry(attr, adapter, entry->fwkKey(), entry.get());
    return true;
  }
  return adapter.inFlowOutStep() ? flushInStep(attr, adapter) : !adapter.flowOut()->owes(attr);
}

} // namespace Aaa::AttrLog

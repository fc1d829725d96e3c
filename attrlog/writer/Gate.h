// Whether a change is written at all, and whether now or by a flow-out step.
#pragma once

#include "attrlog/adapter/StateAdapter.h"
#include "registry/AttributeCache.h"

namespace Aaa::AttrLog {

enum class Gate {
  open,
  /// The peer is changing the sync mode or sending this very attribute.
  notNow,
  /// The change came from the peer, or the mount is not writing.
  nothingToSend,
};

/// For a change that is not the peer's. Raises on a read-only mount, if the gate would otherwise be
/// open.
Gate checkGate(AnyAdapter const& adapter, AttributeId id, Vyx::VyxAttr const* description);

/// The gate of a collection flush, which leaves the flags alone.
template <Notifying A> Gate peekGate(A attr, AnyAdapter const& adapter) {
  if (adapter.vyx_bitSet().any(Flag::handlingInput))
    return adapter.vyx_bitSet().any(Flag::peerSyncMode) ? Gate::notNow : Gate::nothingToSend;
  bool const plain = !adapter.isMuted() && !adapter.vyx_bitSet().any(Flag::readOnlyMount) &&
                     adapter.flowIn().idle() && adapter.nboAttrLogOut();
  return plain ? Gate::open : checkGate(adapter, A::id, cachedAttr(attr));
}

/// The gate of a change handler. The first handler to see the handling-input mark uses it up.
template <Notifying A> Gate passGate(A attr, AnyAdapter& adapter) {
  Gate const gate = peekGate(attr, adapter);
  if (gate == Gate::nothingToSend)
    adapter.vyx_bitSet().clear(Flag::handlingInput);
  return gate;
}

inline bool mayWriteNow(AnyAdapter const& adapter, AttributeId id) {
  bool const room = adapter.nboAttrLogOut()->hasSufficientBuffer();
  if (!adapter.vyx_bitSet().any(Flag::selfPaced))
    return adapter.prepareImmediateTransmission(id, !room);
  return adapter.inFlowOutStep() || (room && !adapter.vyx_bitSet().any(Flag::defer));
}

/// The adapter's flow-out. One that has to be opened stands at attribute `id`.
AnyFlowOut& openFlowOut(AnyAdapter& adapter, AttributeId id);

template <Notifying A> void defer(A attr, AdapterOf<A>& adapter, auto const&... key) {
  openFlowOut(adapter, A::id);
  // A step marks only the member that it writes, and pauses there: a resend owed under it would be
  // lost to that pause.
  if constexpr (MarkedByKey<A>)
    if (!adapter.inFlowOutStep())
      return adapter.flowOut()->markKey(attr, key..., A::field(adapter.entity()).size());
  adapter.flowOut()->mark(attr, key...);
}

/// Answers true if the caller is to write the record now; otherwise marks the change. A mark goes
/// before its record is written, so that a record which cannot be written raises only once.
template <Notifying A> bool claimTurn(A attr, AdapterOf<A>& adapter, auto const&... key) {
  if (!mayWriteNow(adapter, A::id)) {
    defer(attr, adapter, key...);
    return false;
  }
  if (auto* const flowOut = adapter.flowOut())
    flowOut->unmark(attr, key...);
  return true;
}

/// Runs `write`, which needs another entity's id. If that is not to be had yet, the change is
/// marked and the flow-out stalls. Answers whether it was written.
template <Notifying A>
bool writeOrStall(A attr, AdapterOf<A>& adapter, auto const& write, auto const&... key) {
  constexpr int attempts = 3;
  for (int attempt = 1;; ++attempt) {
    try {
      write();
      return true;
    } catch (Vyx::AttrLogRecordException const&) {
      if (attempt == attempts)
        throw;
    } catch (Vyx::EntityIdUnavailableException const&) {
      defer(attr, adapter, key...);
      adapter.flowOut()->set(AnyFlowOut::stall);
      return false;
    }
  }
}

} // namespace Aaa::AttrLog

/*
 * Decides whether a local change may be written, and supplies the flow-out that keeps what has to
 * wait.
 */
#include "attrlog/writer/Gate.h"

namespace Aaa::AttrLog {

Gate checkGate(AnyAdapter const& adapter, AttributeId id, Vyx::VyxAttr const* description) {
  Vyx::NotifieeFlags const flags = adapter.vyx_bitSet();
  if (flags.any(Flag::peerSyncMode))
    return Gate::notNow;
  if (adapter.handlingFlowInFor(id))
    return Gate::notNow;
  // Tested before the read-only flag, so a muted or streamless mount drops the change instead of
  // raising.
  if (adapter.isMuted() || !adapter.nboAttrLogOut())
    return Gate::nothingToSend;
  if (flags.any(Flag::readOnlyMount) && !AnyAdapter::convertedToWritable(false))
    adapter.doThrowReadOnly(description);
  return Gate::open;
}

AnyFlowOut& openFlowOut(AnyAdapter& adapter, AttributeId id) {
  if (AnyFlowOut* const open = adapter.flowOut())
    return *open;
  Vyx::NboAttrLog::Demuxer* const demuxer = adapter.streamDemuxer();
  if (!demuxer)
    Vyx::throwInternalException("the stream is full and runs no flow-outs");
  // Starts with nothing owed, so a collection is not resent whole just because one key must wait.
  AnyFlowOut& flowOut =
      demuxer->createFlowOut(Vyx::frameworkKey(), adapter, {}, false, AnyFlowOut::nothingOwed);
  flowOut.attrIdIs(id);
  return flowOut;
}

} // namespace Aaa::AttrLog

/*
 * Gives a child announced by the peer an adapter on its parent's stream, with flags and owner
 * taken from the parent.
 */
#include "attrlog/writer/Child.h"

namespace Aaa::AttrLog {

void bindChild(AnyAdapter const& parent, Vyx::Entity& child) {
  OutPtr const& out = parent.nboAttrLogOut();
  Vyx::NboAttrLog::Demuxer* const demuxer = parent.streamDemuxer();
  if (!demuxer)
    Vyx::throwInternalException("the stream has no reverse log to bind a child from");
  In& in = *parent.reverseLog();
  Ptr<AnyAdapter> const adapter = AnyAdapter::of(child.vyxNboAttrLogSaIs(
      Vyx::frameworkKey(), parent.childFlags(), childWord, out, parent.owner()));
  EntityId const id = in.nextEntityId();
  adapter->doEntityIdIs(id, *demuxer);
  if (!parent.entityId().assigned())
    in.overwriteEntityId(parent.entityId());
  // The peer has just named this child, so the commit of a running transaction must not sweep it
  // away.
  adapter->vyx_bitSet().clear(Flag::resyncMark);
}

} // namespace Aaa::AttrLog

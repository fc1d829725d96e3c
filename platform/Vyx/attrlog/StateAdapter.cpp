/*
 * Handles refused writes, the end of the entity and references to entities that have no id on this
 * stream yet. To name another entity, it looks for that entity's adapter on the same stream, then
 * lets the parent announce it, and failing that announces it as an orphan. An anchor object
 * brackets a flow-out step and reports its start and its end.
 */
#include <Vyx/attrlog/StateAdapter.h>

#include <Vyx/core/detail/FrameworkKeys.h>

#include <Vyx/attrlog/Demuxer.h>
#include <Vyx/reflect/VyxAttr.h>
#include <Vyx/reflect/VyxType.h>

#include <exception>

namespace Vyx {

using Adapter = Entity::VyxNboAttrLogSa;

// The word names the entity's type at its mount, which the adapter's own class already knows.
Adapter::VyxNboAttrLogSa(FrameworkKey, Vyx_BitSet flags, unsigned /*word*/,
                         Ptr<NboAttrLog::Out> const& out, PtrInterface* owner)
    : StreamAdapter(frameworkKey(), flags, out, owner) {}

// `flowOut_` is filled before `inStep_`, whose condition reads it. The anchor's own pointer keeps
// the flow-out for `stepEnded`, even if the adapter drops its own during the step.
Adapter::HandlingScheduledFlowOutAnchor::HandlingScheduledFlowOutAnchor(Adapter& adapter)
    : flowOut_(adapter.flowOut()),
      inStep_(adapter.vyx_bitSet(), Flag::scheduledFlowOut, flowOut_ != nullptr) {
  if (flowOut_)
    adapter.streamDemuxer()->flowOuts(frameworkKey()).onStepBegun();
}

Adapter::HandlingScheduledFlowOutAnchor::~HandlingScheduledFlowOutAnchor() {
  if (flowOut_)
    flowOut_->stepEnded();
}

void Adapter::onNotificationException() {
  // A bare `throw` while no exception is being handled would call `std::terminate`.
  if (!std::current_exception())
    return;
  if (NboAttrLog::Demuxer* const demuxer = streamDemuxer())
    demuxer->closeIfAllocationFailed(); // else the change would never leave
  throw;
}

void Adapter::onEntityGone() noexcept {
  Hold const hold(*this);
  forgetNotifier();
  try {
    // If the end notice throws inside `leave`, the `withdraw` there has not run, so the handler
    // runs it. Any exception but a failed allocation ends the program, since this function is
    // noexcept.
    leave();
  } catch (std::bad_alloc const&) {
    withdraw(); // without its notice the peer keeps a copy until the link ends
  }
}

void Adapter::throwReadOnlyProxy() const {
  Entity const* const entity = vyxNotifierEntity();
  String8 const name = entity ? entity->fullName() : String8();
  String8 const peer = nboAttrLogOut() ? nboAttrLogOut()->peerName() : String8();
  throwInternalException(
      concat({"write-update from readonly proxy: ", name.view(), " peerName: ", peer.view()})
          .view());
}

// The header names the marker, so the attribute travels in the payload: a commit of attribute 7
// with count 3 carries 7, 2, 3.
void Adapter::sendTransactionMarker(AttributeId id, AttrTransactionType type,
                                    unsigned count) const {
  if (nboAttrLogOut())
    writeRecord(nboAttrLogOut(), {entityId(), NboAttrLog::RecordId::transactionMarker}, id,
                static_cast<std::uint32_t>(type), count);
}

EntityId Adapter::entityIdOf(Entity& target) {
  NboAttrLog::Demuxer* const demuxer = streamDemuxer();
  if (!demuxer)
    throwInternalException("the stream assigns no entity ids");
  Ptr<Adapter> adapter = target.vyxNboAttrLogSa(nboAttrLogOut());
  if (!adapter)
    adapter = announceAsChild(target);
  // Reached without an id if the target has no parent, or if its parent is not on this stream or
  // is mounted read-only there.
  if (!adapter || !adapter->entityId().assigned())
    adapter = announceAsOrphan(target);
  demuxer->onReference(frameworkKey(), *this, *adapter);
  return adapter->entityId();
}

Ptr<Adapter> Adapter::announceAsChild(Entity& target) const {
  Ptr<Entity> const parent = target.parent();
  Ptr<Adapter> const announcer = parent ? parent->vyxNboAttrLogSa(nboAttrLogOut()) : nullptr;
  if (!announcer || announcer->vyx_bitSet().any(Flag::readOnlyMount))
    return nullptr;
  // Raises instead of answering null, since null would make `entityIdOf` announce the target as an
  // orphan although its parent is mounted here.
  if (announcer->isMuted())
    throw EntityIdUnavailableException("the parent cannot announce its child just now");
  // The dictionary has no descriptions if introspection was off when the types were loaded.
  AttributeId const id = target.parentAttrId();
  parent->fwkType()->childAttrLogIs(
      frameworkKey(), makePtr<VyxAttr>(parent->attributeString(id), id), &target, nboAttrLogOut());
  Ptr<Adapter> child = target.vyxNboAttrLogSa(nboAttrLogOut());
  if (child)
    child->doThis();
  return child;
}

Ptr<Adapter> Adapter::announceAsOrphan(Entity& target) const {
  Ptr<Adapter> orphan =
      target.vyxNboAttrLogSaIs(frameworkKey(), childFlags(), 1, nboAttrLogOut(), owner());
  orphan->vyx_bitSet().set(Flag::orphan | Flag::unsureMount);
  if (streamDemuxer()->isGuarded(target))
    orphan->vyx_bitSet().set(Flag::readOnlyProxy);
  orphan->vyxOnInit();
  try {
    orphan->doSerializeOrphan();
  } catch (...) {
    // The id was assigned before the record was written. If the adapter kept it, the next
    // `entityIdOf` would hand out an id that was never announced.
    orphan->withdraw();
    throw;
  }
  return orphan;
}

} // namespace Vyx

// The adapter table and the sending side. DemuxerInput.cpp holds the receiving side.
#include <Vyx/attrlog/Demuxer.h>

#include <Vyx/core/detail/FrameworkKeys.h>

#include <algorithm>
#include <exception>
#include <new>

namespace Vyx::NboAttrLog {

Demuxer::Demuxer(Side side, std::size_t bufferBytes, String8 peerName)
    : out_(makePtr<Out>(bufferBytes, std::move(peerName))), in_(makePtr<In>()), ids_(side) {
  in_->demuxer_ = this;
  out_->reverseLogIs(frameworkKey(), in_);
}

Demuxer::~Demuxer() { close(); }

void Demuxer::close() noexcept {
  Hold const hold(*this); // a copy that ends here may run a hook that drops the link
  closed_ = true;
  out_->readyIs(false);
  // A copy that ends here may still tell its notifiees, who must not find a half-open stream.
  for (Ptr<Adapter> const& adapter : adapters_)
    adapter->vyx_bitSet().set(Flag::outputHold);
  // Each adapter leaves the table before it withdraws, so the walk need not look for its place.
  for (std::uint32_t bucket = 0; !adapters_.empty();) {
    if (Ptr<Adapter> const adapter = adapters_.removeFirst(bucket))
      adapter->withdraw();
    else
      bucket = 0; // the table has shrunk, and taken in others, meanwhile
  }
  flowOuts_.endAll();
  in_->demuxer_ = nullptr;
}

void Demuxer::closeIfAllocationFailed() noexcept {
  if (!std::current_exception())
    return; // a host's call outside a handler
  try {
    throw;
  } catch (std::bad_alloc const&) {
    close();
  } catch (...) {
    // a refusal leaves everything as it was, and a host's own exception is the host's affair
  }
}

void Demuxer::reactorIs(FrameworkKey, StreamAdapter& adapter, EntityId id) {
  Ptr<Adapter> const newcomer = static_cast<Adapter*>(&adapter);
  if (Adapter* const previous = reactor(id))
    previous->withdraw();
  if (reactor(adapter.entityId_) == &adapter)
    adapters_.remove(&static_cast<Adapter&>(adapter));
  adapter.entityId_ = adapter.filedUnder_ = id;
  adapters_.insert(*newcomer);
  if (ids_.isPeers(id)) {
    ids_.onAnnounced(id);
    adapter.keptAlive_ = adapter.vyxNotifierEntity();
  }
}

void Demuxer::unmount(FrameworkKey, Adapter& root) {
  Ptr<StreamAdapter::Owner> const mount = root.owner();
  if (mount)
    mount->close();
  unmountOwn(root);
  // What is left are its orphans, and the children that were removed but live on.
  for (Ptr<Adapter> const& adapter : adapters_)
    if (mount && adapter->owner() == mount.get())
      leaveMount(*adapter);
  referencesOwed_ |= mountsAreEntangled_;
}

void Demuxer::leaveMount(Adapter& adapter) {
  if (!adapter.vyx_bitSet().any(Flag::unsureMount) || !ids_.isPeers(adapter.entityId()))
    return unmountOwn(adapter);
  // The peer may have filed the copy under a mount that is still open, and may name it until its
  // notice. It writes nothing meanwhile: the peer may have closed every mount that would take it.
  flowOuts_.end(adapter);
  adapter.vyx_bitSet().set(Flag::outputHold);
  adapter.owner_ = nullptr;
}

void Demuxer::retire(FrameworkKey, Adapter& adapter) {
  unmountOwn(adapter);
  referencesOwed_ = true;
}

void Demuxer::unmountOwn(Adapter& adapter) {
  StreamAdapter::OwnUnmount const own(frameworkKey(), adapter);
  adapter.doRemountSelf(nullptr);
}

FlowOut& Demuxer::createFlowOut(FrameworkKey, StreamAdapter& adapter, ConnectDesc const& route,
                                bool flag, AttributeId start) {
  if (adapter.flowOut())
    adapter.flowOut()->owe(start, FlowOut::nothingOwed);
  else
    flowOuts_.open(adapter.flowOutIs(out_, route, flag, start));
  return *adapter.flowOut();
}

void Demuxer::drain() {
  flowOuts_.run(*out_);
  // Waiting for a lull lets one pass serve all the adapters that were dropped meanwhile.
  if (flowOuts_.size() != 0 || !std::exchange(referencesOwed_, false))
    return;
  for (Ptr<Adapter> const& adapter : adapters_)
    if (adapter->owner() && adapter->owner()->isSource())
      adapter->resendReferences();
  flowOuts_.run(*out_);
}

void Demuxer::sendEndNotice(FrameworkKey, StreamAdapter const& adapter) {
  // The peer may not have learnt yet to which mount an orphan, and what it announced, belongs.
  bool const endsWithMount =
      adapter.owner() && adapter.owner()->closed() && !adapter.vyx_bitSet().any(Flag::unsureMount);
  if (!closed_ && ids_.isOwn(adapter.entityId()) && !endsWithMount)
    writeRecord(out_, {linkAddress, LinkRecordId::entityEnded}, adapter.entityId());
}

void Demuxer::onReference(FrameworkKey, Adapter const& referrer, Adapter& target) {
  if (target.isOrphan() && !target.owner()) {
    target.owner_ = referrer.owner_;
    target.vyx_bitSet().notificationFlagsIs(referrer.childFlags().value() | Flag::unsureMount);
  }
  mountsAreEntangled_ |= target.owner() != referrer.owner();
}

std::size_t Demuxer::flowInCount() const {
  auto const busy = [](Ptr<Adapter> const& adapter) { return !adapter->flowIn().idle(); };
  return static_cast<std::size_t>(std::count_if(adapters_.begin(), adapters_.end(), busy));
}

} // namespace Vyx::NboAttrLog

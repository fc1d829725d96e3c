#include "attrlog/reader/Record.h"

#include <Vyx/core/Dir.h>
#include <Vyx/core/Notifiee.h>

#include <vector>

namespace Aaa::AttrLog {
namespace {

/// The adapters, on any stream, that are filed for the same entity under the same id.
std::vector<Ptr<AnyAdapter>> namesakesOf(AnyAdapter& adapter) {
  std::vector<Ptr<AnyAdapter>> found;
  auto const consider = [&](AnyAdapter& each) {
    Vyx::NboAttrLog::Demuxer const* const demuxer = each.streamDemuxer();
    if (demuxer && demuxer->reactor(adapter.entityId()) == &each)
      found.emplace_back(&each);
  };
  consider(adapter);
  auto const& list = adapter.vyxNotifierEntity()->notifiees();
  for (auto const* each = list.first(); each; each = list.next(*each)) {
    auto* const other = Vyx::Entity::vyxAdapterBehind(Vyx::frameworkKey(), *each);
    if (other && other != &adapter)
      consider(AnyAdapter::of(*other));
  }
  return found;
}

void tellDirectory(AnyAdapter& adapter, Vyx::Entity& entity) {
  auto const directory = Vyx::dynamicPtrCast<Vyx::Dir>(entity.parent());
  if (!directory)
    return;
  adapter.vyx_bitSet().clear(Flag::handlingInput);
  auto const entry = directory->entry(entity.name());
  if (entry && entry->entity().get() == &entity)
    entry->stateIs(Vyx::Dir::Entry::State::synchronized);
}

} // namespace

AttributeId Record::unwrap(AttributeId id, bool (*accepts)(AttributeId)) {
  std::size_t const scanEnd = in_->nextU16();
  keyEnd_ = in_->nextU16();
  requireAhead(scanEnd, "scan end");
  while (offset() < scanEnd) {
    if (AttributeId const candidate = in_->nextint(); accepts(candidate)) {
      skipTo(scanEnd, "scan end");
      id = candidate;
    }
  }
  if (id > 0)
    in_->nextU32(); // a word that only the sender understands
  return id;
}

void Record::requireAhead(std::size_t target, char const* what) const {
  if (target < offset() || target - offset() > in_->unread())
    throw Vyx::AttrLogRecordException(std::string(what) + " lies outside the wrapper's payload");
}

void Record::skipTo(std::size_t target, char const* what) const {
  requireAhead(target, what);
  in_->nextBytes(target - offset());
}

std::uint32_t Record::readEnumerator(std::size_t enumerators) const {
  std::uint32_t const number = in_->nextU32();
  if (auto* const demuxer = adapter_.streamDemuxer(); demuxer && number >= enumerators)
    demuxer->unknownEnumsInc(Vyx::frameworkKey(), 1);
  return number;
}

void Record::readSyncMode() const {
  AnyAdapter::SyncMode const mode = AnyAdapter::SyncModeInstance(in_->nextU32());
  // The caller holds the entity. A notifiee of what the sync mode sweeps away may bind the adapter
  // elsewhere, which closes the stream: the copy is then complete nowhere.
  Vyx::Entity& entity = *adapter_.vyxNotifierEntity();
  for (Ptr<AnyAdapter> const& each : namesakesOf(adapter_)) {
    Vyx::ScopedFlag const fromPeer(each->vyx_bitSet(), Flag::peerSyncMode);
    each->syncModeIs(mode);
  }
  tellOwner(adapter_, Vyx::MsgChannel::Mode::sync);
  if (mode == AnyAdapter::SyncMode::synchronized && adapter_.nboAttrLogOut())
    tellDirectory(adapter_, entity);
}

} // namespace Aaa::AttrLog

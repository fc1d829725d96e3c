// The receiving side of the demultiplexer.
#include <Vyx/attrlog/Demuxer.h>

#include <Vyx/core/detail/FrameworkKeys.h>

#include <Vyx/core/ScopedValue.h>
#include <Vyx/core/TextForm.h>
#include <Vyx/reflect/Exceptions.h>
#include <Vyx/reflect/VyxType.h>

namespace Vyx::NboAttrLog {
namespace {

/// Abandons a record that names an entity which has ended while the record was on its way.
class LateRecord : public AttrLogEntityException {
public:
  explicit LateRecord(bool askAgain)
      : AttrLogEntityException("the entity has ended"), askAgain_(askAgain) {}

  /// The peer's copy may live on. Once it has read our notice, it will announce that as an orphan.
  bool askAgain() const { return askAgain_; }

private:
  bool askAgain_;
};

[[noreturn]] void refuseId(EntityId id, char const* reason) {
  auto const word = static_cast<unsigned long long>(id.value());
  throw AttrLogEntityException(format("entity id 0x%llx %s", word, reason).c_str());
}

void requireSection(In& in, PayloadSection section) {
  if (in.nextU8() != static_cast<std::uint8_t>(section))
    throw AttrLogRecordException("orphan record lacks a section");
}

/// Empty if the record names no type of which entities can be made.
Ptr<Entity> readOrphan(Ptr<In> const& in) {
  requireSection(*in, PayloadSection::type);
  VyxType const* const type = VyxType::find(in->nextString().view());
  requireSection(*in, PayloadSection::constructorArguments);
  try {
    return type ? type->newEntity(in, {}, 1, nullptr) : nullptr;
  } catch (TypeException const&) {
    return nullptr;
  }
}

struct Marker {
  AttributeId id;
  StreamAdapter::AttrTransactionType type;
  std::uint32_t count;
};

Marker readMarker(In& in) {
  using Type = StreamAdapter::AttrTransactionType;
  AttributeId const id = in.nextint();
  auto const type = static_cast<Type>(in.nextU32());
  std::uint32_t const count = in.nextU32();
  if (type > Type::commit)
    throwRangeException("AttrTransactionType");
  return {id, type, count};
}

/// Answers what `cut` takes from the bytes. Broken framing closes the stream.
template <class Cut>
[[gnu::always_inline]] inline std::optional<RecordBuffer::Record>
closingOnBrokenFraming(Demuxer& demuxer, Cut const& cut) {
  try {
    return cut();
  } catch (AttrLogFramingException const&) {
    demuxer.close();
    throw;
  }
}

/// The id at the end of a child-instantiation record; none if the payload is too short.
EntityId announcedChild(std::span<std::byte const> payload) {
  if (payload.size() < sizeof(std::uint64_t))
    return EntityId();
  std::byte const* at = payload.data() + payload.size() - sizeof(std::uint64_t);
  return EntityId(Wire::load<std::uint64_t>(at));
}

} // namespace

Ptr<Entity> In::nextEntity() {
  EntityId const id = nextEntityId();
  if (!demuxer_ && id != EntityId())
    refuseId(id, "was never announced");
  return demuxer_ ? demuxer_->entity(frameworkKey(), id) : nullptr;
}

void Demuxer::input(std::span<std::byte const> bytes) {
  if (closed_)
    throw LinkClosedException("the link is closed");
  if (delivering_)
    throwInternalException("input is already being delivered");
  Hold const hold(*this); // a notifiee may destroy the link
  ScopedValue const busy(delivering_, true);
  auto const first = [&] { return received_.appendAndNext(bytes); };
  // Not through closingOnAllocationFailure: the loop must stay in this frame, or it runs slower.
  try {
    for (std::optional<RecordBuffer::Record> record = closingOnBrokenFraming(*this, first); record;
         record = closed_ ? std::nullopt : nextRecord()) {
      In::Payload const payload(*in_, record->payload);
      if (Adapter* const adapter = reactor(record->header.entityId)) [[likely]]
        deliverTo(*adapter, record->header);
      else
        receive(record->header.entityId, record->header.attributeId);
      // The child's own records are late rather than unknown if its parent has ended, or if a
      // notifiee ended the mount before the child was bound.
      if (record->header.role == MsgHeader::instantiation)
        ids_.onAnnounced(announcedChild(record->payload));
    }
  } catch (...) {
    closeIfAllocationFailed();
    throw;
  }
}

[[gnu::always_inline]] inline std::optional<RecordBuffer::Record> Demuxer::nextRecord() {
  return closingOnBrokenFraming(*this, [&] { return received_.next(); });
}

void Demuxer::receive(EntityId address, AttributeId id) {
  if (address == orphanAddress)
    receiveOrphan(id);
  else if (address != linkAddress)
    knownReactor(address); // a late record is dropped
  else if (id == LinkRecordId::entityEnded)
    receiveEndNotice();
  else if (id == LinkRecordId::resend)
    receiveResendRequest();
  else
    handleLinkRecord(id, *in_);
}

[[gnu::always_inline]] inline void Demuxer::deliverTo(Adapter& adapter, MsgHeader const& header) {
  Ptr<Adapter> const hold = &adapter;
  ScopedValue const addressing(addressee_, &adapter);
  if (header.attributeId == RecordId::transactionMarker) {
    Marker const marker = readMarker(*in_);
    return adapter.handleAttrTransaction(marker.id, marker.type, marker.count);
  }
  try {
    auto const count = static_cast<unsigned>(in_->unread());
    adapter.handleAttrDeserialization(header.attributeId, header.role, count, nullptr);
  } catch (LateRecord const& late) {
    if (late.askAgain())
      writeRecord(out_, {linkAddress, LinkRecordId::resend}, header.entityId, header.attributeId);
  }
}

void Demuxer::receiveOrphan(AttributeId id) {
  if (id != RecordId::orphan)
    refuseId(orphanAddress, "takes only orphan records");
  if (!admitsOrphans())
    throwInternalException(
        concat({"orphan from readonly proxy, peerName: ", out_->peerName().view()}).view());
  Ptr<Entity> const orphan = readOrphan(in_);
  if (!orphan)
    throw AttrLogEntityException("orphan record names no entity type");
  requireSection(*in_, PayloadSection::entityId);
  EntityId const entityId = in_->nextEntityId();
  requireFresh(entityId);
  // It stays read-only until a reference tells to which mount it belongs.
  constexpr std::uint32_t flags =
      Flag::weakHold | Flag::readOnlyMount | Flag::orphan | Flag::unsureMount;
  orphan->vyxNboAttrLogSaIs(frameworkKey(), flags, 1, out_, nullptr)->doEntityIdIs(entityId, *this);
}

void Demuxer::receiveEndNotice() {
  EntityId const id = in_->nextEntityId();
  if (!ids_.isPeers(id))
    refuseId(id, "is not the peer's to end");
  Adapter* const adapter = knownReactor(id);
  if (!adapter)
    return;
  // If its delete record is still to come, a new child may arrive under the same key instead.
  if (Entity* const copy = adapter->vyxNotifierEntity(); copy && copy->parent())
    copy->vyxMarkedForDeletionIs(Vyx::frameworkKey(), true);
  unmountOwn(*adapter);
}

void Demuxer::receiveResendRequest() {
  EntityId const id = in_->nextEntityId();
  AttributeId const attribute = in_->nextint();
  Adapter* const adapter = knownReactor(id);
  if (adapter && adapter->vyx_bitSet().any(Flag::readOnlyMount))
    refuseId(id, "is read-only at this end and sends nothing");
  if (adapter)
    adapter->resend(attribute);
}

void Demuxer::handleLinkRecord(AttributeId id, In&) {
  throw AttrLogRecordException(format("the link takes no record with id %d", id).c_str());
}

Demuxer::Adapter* Demuxer::knownReactor(EntityId id) const {
  Adapter* const adapter = reactor(id);
  if (!adapter && !ids_.wasUsed(id))
    refuseId(id, "was never announced");
  return adapter;
}

Entity* Demuxer::entity(FrameworkKey, EntityId id) {
  if (id == EntityId())
    return nullptr;
  Adapter* const target = knownReactor(id);
  if (!target)
    throw LateRecord(ids_.isOwn(id));
  if (addressee_)
    onReference(frameworkKey(), *addressee_, *target);
  return target->vyxNotifierEntity();
}

void Demuxer::checkAnnouncement(FrameworkKey, Entity const* present, EntityId id) const {
  if (Adapter* const holder = reactor(id)) {
    if (holder->vyxNotifierEntity() != present)
      refuseId(id, "belongs to another entity");
  } else if (ids_.wasUsed(id)) {
    throw LateRecord(false);
  } else {
    requireFresh(id);
  }
}

void Demuxer::requireFresh(EntityId id) const {
  if (!ids_.isPeers(id) || ids_.wasUsed(id))
    refuseId(id, "cannot be announced");
}

bool Demuxer::checkEphemeralEntityDeletion(FrameworkKey, Entity* present, EntityId id) const {
  if (!present)
    return false;
  Ptr<Adapter> const adapter = present->vyxNboAttrLogSa(out_);
  return adapter && adapter->entityId().assigned() ? adapter->entityId() != id
                                                   : present->vyxMarkedForDeletion();
}

} // namespace Vyx::NboAttrLog

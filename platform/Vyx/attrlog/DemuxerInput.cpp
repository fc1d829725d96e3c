// The receiving side of the demultiplexer.
#include <Vyx/attrlog/Demuxer.h>

#include <Vyx/core/ScopedValue.h>
#include <Vyx/core/TextForm.h>
#include <Vyx/reflect/Exceptions.h>
#include <Vyx/reflect/VyxType.h>

#include <limits>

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

void deliverMarker(StreamAdapter& adapter, In& in) {
  using Type = StreamAdapter::AttrTransactionType;
  AttributeId const id = in.nextint();
  auto const type = static_cast<Type>(in.nextU32());
  std::uint32_t const count = in.nextU32();
  if (type > Type::commit)
    throwRangeException("AttrTransactionType");
  adapter.handleAttrTransaction(id, type, count);
}

/// Abandons a record that names an entity which this end passed over while an adapter was bound to
/// no entity. The link closes, since nothing assures that the peer announces the entity again: it
/// does not for a member that it has removed while another entity still names it. The copy could
/// then stay wrong for good behind an open link.
class MissedEntity : public AttrLogEntityException {
public:
  MissedEntity() : AttrLogEntityException("the entity was passed over while unbound") {}
};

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
  return demuxer_ ? demuxer_->entity(id) : nullptr;
}

void Demuxer::input(std::span<std::byte const> bytes) {
  if (closed_)
    throwInternalException("the link is closed");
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
      if (record->header.role == MsgHeader::instantiation)
        onAnnouncement(record->header.entityId, announcedChild(record->payload));
    }
  } catch (MissedEntity const&) {
    close();
    throw;
  } catch (...) {
    closeIfAllocationFailed();
    throw;
  }
}

[[gnu::always_inline]] inline std::optional<RecordBuffer::Record> Demuxer::nextRecord() {
  return closingOnBrokenFraming(*this, [&] { return received_.next(); });
}

void Demuxer::onAnnouncement(EntityId parent, EntityId child) {
  // The child's own records are late rather than unknown if its parent has ended, or if a
  // notifiee ended the mount before the child was bound.
  if (passedOver_.empty() && !ids_.anyPassedOver()) [[likely]]
    return ids_.onAnnounced(child); // a parent that passes a record over has noted it already
  Adapter const* const adapter = reactor(parent);
  if (adapter ? adapter->vyxNotifierEntity() != nullptr : !ids_.wasPassedOver(parent))
    ids_.onAnnounced(child);
  else
    ids_.onPassedOver(child); // its records are dropped until it is announced again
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
  if (header.attributeId == RecordId::transactionMarker)
    return deliverMarker(adapter, *in_);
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
  orphan->vyxNboAttrLogSaIs(flags, 1, out_, nullptr)->doEntityIdIs(entityId, *this);
}

void Demuxer::receiveEndNotice() {
  EntityId const id = in_->nextEntityId();
  if (!ids_.isPeers(id))
    refuseId(id, "is not the peer's to end");
  Adapter* const adapter = knownReactor(id);
  if (!adapter)
    return ids_.onAnnounced(id); // a passed-over id is now spent
  // If its delete record is still to come, a new child may arrive under the same key instead.
  if (Entity* const copy = adapter->vyxNotifierEntity(); copy && copy->parent())
    copy->vyxMarkedForDeletionIs(true);
  adapter->doRemountSelf(nullptr);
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

void Demuxer::passOver(StreamAdapter const& adapter, AttributeId id) {
  passedOver_.emplace(adapter.entityId().value(), id);
}

void Demuxer::askAgain(StreamAdapter const& adapter) {
  EntityId const id = adapter.entityId();
  auto const first = passedOver_.lower_bound({id.value(), std::numeric_limits<AttributeId>::min()});
  for (auto it = first; it != passedOver_.end() && it->first == id.value();
       it = passedOver_.erase(it))
    writeRecord(out_, {linkAddress, LinkRecordId::resend}, id, it->second);
}

void Demuxer::forgetPassedOver(StreamAdapter const& adapter) noexcept {
  std::uint64_t const id = adapter.entityId().value();
  if (!passedOver_.empty())
    passedOver_.erase(passedOver_.lower_bound({id, std::numeric_limits<AttributeId>::min()}),
                      passedOver_.upper_bound({id, std::numeric_limits<AttributeId>::max()}));
}

void Demuxer::handleLinkRecord(AttributeId id, In&) {
  throw AttrLogRecordException(format("the link takes no record with id %d", id).c_str());
}

Demuxer::Adapter* Demuxer::knownReactor(EntityId id) const {
  Adapter* const adapter = reactor(id);
  if (!adapter && !ids_.wasUsed(id) && !ids_.wasPassedOver(id))
    refuseId(id, "was never announced");
  return adapter;
}

Entity* Demuxer::entity(EntityId id) {
  if (id == EntityId())
    return nullptr;
  Adapter* const target = knownReactor(id);
  if (!target && ids_.wasPassedOver(id))
    throw MissedEntity();
  if (!target)
    throw LateRecord(ids_.isOwn(id));
  if (addressee_)
    onReference(*addressee_, *target);
  return target->vyxNotifierEntity();
}

void Demuxer::checkAnnouncement(Entity const* present, EntityId id) const {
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

bool Demuxer::checkEphemeralEntityDeletion(Entity* present, EntityId id) const {
  if (!present)
    return false;
  Ptr<Adapter> const adapter = present->vyxNboAttrLogSa(out_);
  return adapter && adapter->entityId().assigned() ? adapter->entityId() != id
                                                   : present->vyxMarkedForDeletion();
}

} // namespace Vyx::NboAttrLog

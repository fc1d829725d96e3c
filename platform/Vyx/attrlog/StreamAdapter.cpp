/*
 * Takes one entity's adapter onto and off a stream, and arranges what it owes the peer there.
 * Joining a link files it with the demuxer under an id from this end or from the peer; its content
 * then leaves through flow-outs that the demuxer creates. Leaving sends the end notice first, then
 * clears the stream, the id and the incoming state. Once `out_` is empty no demuxer is found, so a
 * second leave sends nothing.
 */
#include <Vyx/attrlog/StreamAdapter.h>

#include <Vyx/core/detail/FrameworkKeys.h>

#include <Vyx/attrlog/Demuxer.h>
#include <Vyx/attrlog/Exceptions.h>
#include <Vyx/core/TextForm.h>
#include <Vyx/reflect/VyxAttr.h>

#include <typeinfo>

namespace Vyx {

using NboAttrLog::Demuxer;
using NboAttrLog::FlowOut;
using NboAttrLog::Out;

StreamAdapter::SyncMode StreamAdapter::SyncModeInstance(std::uint32_t number) {
  // The enumerators run from 0 to 2 without a gap, so one comparison is enough: 2 passes and 3
  // raises.
  if (number > static_cast<std::uint32_t>(SyncMode::synchronizing))
    throwRangeException("SyncMode");
  return static_cast<SyncMode>(number);
}

// An owner of another class, even one derived from `Owner`, is dropped and `owner_` stays null.
// The null test comes first because `typeid` of a dereferenced null pointer throws.
StreamAdapter::StreamAdapter(FrameworkKey, Vyx_BitSet flags, Ptr<Out> out, PtrInterface* owner)
    : out_(std::move(out)),
      owner_(owner && typeid(*owner) == typeid(Owner) ? static_cast<Owner*>(owner) : nullptr) {
  vyx_bitSetIs(flags.value() | Flag::selfPaced);
  vyxStreamAdapterIs(frameworkKey());
}

StreamAdapter::~StreamAdapter() {
  if (Demuxer* const demuxer = streamDemuxer())
    demuxer->flowOuts(frameworkKey()).end(*this);
}

void StreamAdapter::vyxOnInit() {
  vyx_bitSet().set(Flag::outputEnabled);
  if (Demuxer* const demuxer = streamDemuxer(); demuxer && !entityId_.assigned())
    demuxer->reactorIs(frameworkKey(), *this, demuxer->newEntityId(frameworkKey()));
}

void StreamAdapter::doEntityIdIs(EntityId id, Demuxer& demuxer) {
  vyx_bitSet().set(Flag::outputEnabled);
  if (id != entityId_)
    demuxer.reactorIs(frameworkKey(), *this, id);
}

void StreamAdapter::vyxInstantiateSerialize() {
  if (!out_)
    return;
  // The mode is written before the flow-out is created, so the peer learns of the transfer before
  // its content.
  sendSyncMode(SyncMode::synchronizing);
  doThis();
}

void StreamAdapter::sendSyncMode(SyncMode mode) {
  syncModeIs(mode);
  if (out_)
    writeRecord(out_, {entityId_, NboAttrLog::RecordId::syncMode, 0, sizeof mode},
                static_cast<std::uint32_t>(mode));
}

void StreamAdapter::handleAttrTransaction(AttributeId id, AttrTransactionType type, unsigned) {
  // Commit and abort both end the flow-in's transaction; a begin changes nothing here.
  if (type != AttrTransactionType::begin)
    flowIn_.endTransaction(id);
}

void StreamAdapter::doRemountSelf(Ptr<Out> const& out) {
  // Taken at once, before any hook can run: what a hook does meanwhile is the host's.
  bool const own = std::exchange(ownUnmount_, false);
  if (out && out->hasReverseLog())
    throw MountException("a link's stream takes only the adapters that the link mounts");
  Hold const hold(*this);
  Ptr<Out> next = vyxNotifierEntity() ? out : nullptr; // `out` may be this adapter's own member
  if (Demuxer* const demuxer = streamDemuxer(); demuxer && !own) {
    demuxer->close(); // the host's: the peer would not learn that the entity has left
    next = nullptr;
  }
  // Also clears the old id, so that `vyxOnInit` does not take it for one that is valid on the next
  // stream.
  leave();
  out_ = std::move(next);
  if (out_)
    vyxOnInit();
}

void StreamAdapter::leave() {
  Hold const hold(*this);
  // Must come before `withdraw`, which clears the stream and the id that the notice needs.
  if (Demuxer* const demuxer = streamDemuxer())
    demuxer->sendEndNotice(frameworkKey(), *this);
  withdraw();
}

void StreamAdapter::withdraw() noexcept {
  Hold const hold(*this);
  if (Demuxer* const demuxer = streamDemuxer()) {
    demuxer->flowOuts(frameworkKey()).end(*this);
    // Another adapter may be filed under this id, or none; its entry must stay.
    if (demuxer->reactor(entityId_) == this)
      demuxer->reactorDel(frameworkKey(), entityId_);
  }
  // Cleared before `keptAlive_`, so that if the entity ends there and calls back into `leave`, no
  // stream is found.
  out_ = nullptr;
  entityId_ = {};
  flowIn_ = {};
  vyx_bitSet().clear(Flag::orphan | Flag::unsureMount);
  keptAlive_ = nullptr; // last, since it may end the entity
}

void StreamAdapter::closeStream() noexcept {
  if (Demuxer* const demuxer = streamDemuxer())
    demuxer->close();
}

void StreamAdapter::doFixChildFlags(StreamAdapter& child) const {
  child.vyx_bitSet().set(Flag::outputEnabled, vyx_bitSet().any(Flag::outputEnabled));
}

void StreamAdapter::doThis() {
  if (Demuxer* const demuxer = streamDemuxer())
    demuxer->createFlowOut(frameworkKey(), *this, {}, false, 0);
}

void StreamAdapter::resend(AttributeId id) {
  // The flow-out starts out owing nothing, and then owes a range of one: `resend(5)` owes 5 to 5,
  // where `doThis` starts from 0.
  if (Demuxer* const demuxer = streamDemuxer())
    demuxer->createFlowOut(frameworkKey(), *this, {}, false, FlowOut::nothingOwed).owe(id, id);
}

void StreamAdapter::doBaseVyxNboAttrLogSaMsg(AttributeId id) const {
  throw AttrLogRecordException(format("no attribute takes a record with id %d", id).c_str());
}

// For entity `a` and attribute `x` the text ends in "mount: a attribute: x"; a null entity or
// attribute is left out.
void StreamAdapter::doThrowReadOnly(Ptr<VyxAttr const> const& attr) const {
  std::string text = "write to a read-only mount: ";
  if (Entity const* const entity = vyxNotifierEntity())
    text += entity->fullName().view();
  if (attr)
    text.append(" attribute: ").append(attr->name().view());
  throw ReadOnlyException(text);
}

} // namespace Vyx

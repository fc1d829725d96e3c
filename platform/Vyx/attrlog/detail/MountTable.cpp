/*
 * Agrees with the peer which entity trees are shared over one link, and ties each agreed tree to
 * an adapter on the stream. A request sent by `mirror` reaches `receiveRequest` at the other end,
 * which checks it against the publications, attaches the root and answers; `receiveGrant` then
 * attaches the replica under the granted id. `end` empties a mount's root, and `unmountPath`
 * leaves that entry in the list until the peer's record arrives in `receiveEnd`. Lookups by path
 * or overlap therefore skip entries without a root, while lookups by number still find them.
 */
#include <Vyx/attrlog/detail/MountTable.h>

#include <Vyx/core/detail/FrameworkKeys.h>

#include <Vyx/reflect/VyxType.h>

#include <algorithm>

namespace Vyx::NboAttrLog {
namespace {

using SyncMode = StreamAdapter::SyncMode;

// Walks from `entity` up through its parents, so an entity contains itself.
bool contains(Entity const& ancestor, Entity const& entity) {
  for (Ptr<Entity const> each = &entity; each; each = each->parent())
    if (each.get() == &ancestor)
      return true;
  return false;
}

// Two trees share entities exactly when one root lies in the other's tree, so two upward walks
// suffice.
bool overlap(Entity const& one, Entity const& other) {
  return contains(one, other) || contains(other, one);
}

[[noreturn]] void refusePath(std::string_view path, std::string_view reason) {
  throw MountException("cannot mount " + std::string(path) + ": " + std::string(reason));
}

} // namespace

void MountTable::publish(std::string_view path, Ptr<Entity> const& root, bool writable) {
  requireMountable(path, *root);
  publications_.emplace(path, Publication{root, writable});
}

void MountTable::mirror(std::string_view path, Ptr<Entity> const& replica) {
  requireMountable(path, *replica);
  if (overlaps(*replica))
    refusePath(path, "the replica is already on this link");
  // Filed first, so that a request which cannot be written leaves nothing behind.
  mounts_.push_back({Role::mirror, lastRequest_ + 1, std::string(path), replica});
  // If the record cannot be written, the entry goes again and `lastRequest_` stays, so the next
  // attempt reuses the number. The first request is number 1.
  try {
    writeRecord(out(frameworkKey()), {linkAddress, LinkRecordId::request}, lastRequest_ + 1,
                String8(path), replica->fwkType()->fullName());
  } catch (...) {
    mounts_.pop_back();
    throw;
  }
  ++lastRequest_;
}

void MountTable::unmountPath(std::string_view path) {
  Hold const hold(*this); // a notifiee of a copy that ends may destroy the link
  auto const mount = std::find_if(mounts_.begin(), mounts_.end(), [&](Mount const& each) {
    return each.root && each.path == path;
  });
  // The publication goes before the mount ends, so a later request for the path is refused as
  // unknown. The extracted node keeps its reference to the root until this method returns. A path
  // that is neither published nor mounted changes nothing.
  auto const publication = publications_.extract(std::string(path));
  if (mount != mounts_.end())
    end(*mount);
}

bool MountTable::synced(std::string_view path) const {
  return std::any_of(mounts_.begin(), mounts_.end(), [&](Mount const& each) {
    // False before the grant and after the end, since the mount has no adapter then.
    if (!each.adapter || !each.adapter->nboAttrLogOut() || each.path != path)
      return false;
    // A source judges by its own first transfer, a mirror by the mode its adapter has reached.
    return each.role == Role::source ? !each.transferring
                                     : each.adapter->syncMode() == SyncMode::synchronized;
  });
}

void MountTable::finishDrainedTransfers() {
  // Recomputed on each pass: if two mounts are transferring and one has drained, the other sets
  // the flag again and the next call looks once more. `mount.adapter` needs no null check, as
  // `transferring` is set only after `attach` and `end` clears it.
  transfersRunning_ = false;
  for (Mount& mount : mounts_) {
    if (mount.transferring && mount.adapter->owner()->drained()) {
      mount.transferring = false;
      mount.adapter->sendSyncMode(SyncMode::synchronized);
    }
    transfersRunning_ |= mount.transferring;
  }
}

void MountTable::handleLinkRecord(AttributeId id, In& in) {
  switch (id) {
  case LinkRecordId::request: return receiveRequest(in);
  case LinkRecordId::grant: return receiveGrant(in);
  case LinkRecordId::refusal: return receiveRefusal(in);
  case LinkRecordId::release: return receiveEnd(Role::source, in);
  case LinkRecordId::withdrawal: return receiveEnd(Role::mirror, in);
  default: return Demuxer::handleLinkRecord(id, in);
  }
}

// A mount that waits for its confirmation counts too: orphans may still be on their way.
bool MountTable::admitsOrphans() const {
  return std::any_of(mounts_.begin(), mounts_.end(),
                     [](Mount const& each) { return each.peerWrites; });
}

// Else the peer could let a writable root name a part of a read-only one, release the read-only
// root, and get that part back as a writable orphan.
bool MountTable::isGuarded(Entity const& entity) const {
  return std::any_of(publications_.begin(), publications_.end(), [&](auto const& each) {
    return !each.second.writable && overlap(*each.second.root, entity);
  });
}

void MountTable::receiveRequest(In& in) {
  // The fields are read in the order in which `mirror` writes them: number, path, type name.
  std::uint32_t const number = in.nextU32();
  String8 const path = in.nextString();
  if (std::optional<Refusal> const refusal = whyRefuse(path.view(), in.nextString()))
    return writeRecord(out(frameworkKey()), {linkAddress, LinkRecordId::refusal}, number,
                       static_cast<std::uint8_t>(*refusal));
  // The lookup cannot miss, because `whyRefuse` has just found the path.
  auto const& [name, offer] = *publications_.find(path.view());
  Mount& mount = mounts_.emplace_back(Mount{Role::source, number, name, offer.root});
  mount.peerWrites = offer.writable;
  attach(mount, offer.writable ? 0 : Flag::readOnlyProxy);
  mount.adapter->vyxOnInit();
  // The grant carries the adapter's entity id, so it has to follow `attach`. It precedes the
  // serialization below, so that the peer can bind its replica to that id first.
  writeRecord(out(frameworkKey()), {linkAddress, LinkRecordId::grant}, number,
              mount.adapter->entityId(), mount.peerWrites);
  transfersRunning_ = mount.transferring = true;
  mount.adapter->vyxInstantiateSerialize();
}

void MountTable::receiveGrant(In& in) {
  Mount& mount = *request(in.nextU32());
  EntityId const id = in.nextEntityId();
  bool const writable = in.nextbool();
  // Checked even if nobody wants the mount any more. A request that was unmounted before its grant
  // has no root; it gets no adapter, and its entry stays until the withdrawal answers our release.
  requireFresh(id);
  if (!mount.root)
    return onAnnouncedInVain(id);
  attach(mount, writable ? 0 : Flag::readOnlyMount);
  mount.adapter->doEntityIdIs(id, *this);
}

void MountTable::receiveRefusal(In& in) {
  auto const mount = request(in.nextU32());
  auto const refusal = static_cast<Refusal>(in.nextU8());
  // The byte comes from the peer: 1 to 3 are valid, while 0 or 4 raises before the request is
  // touched.
  if (refusal < Refusal::unknownPath || refusal > Refusal::overlap)
    throw AttrLogRecordException("refusal gives an unknown reason");
  // Taken off the list before anything is thrown, so the path and the replica are free again when
  // the caller sees the exception.
  Mount const refused = std::move(*mount);
  mounts_.erase(mount);
  if (!refused.root)
    return; // nobody waits for it any more
  if (refusal == Refusal::unknownPath)
    refusePath(refused.path, "the peer publishes no such path");
  if (refusal == Refusal::wrongType)
    refusePath(refused.path, "the peer's root is of another type");
  refusePath(refused.path, "the peer's root is already on this link");
}

// A mount that still has its root was ended by the peer, and `end` sends the confirmation. One
// without a root was ended here, so this record is the confirmation and must not be answered, or
// the two ends would keep replying to each other.
void MountTable::receiveEnd(Role role, In& in) {
  auto const mount = numbered(role, in.nextU32());
  if (mount == mounts_.end())
    return; // a release that has crossed our refusal
  Mount ended = std::move(*mount);
  mounts_.erase(mount);
  if (ended.root)
    end(ended);
}

std::optional<MountTable::Refusal> MountTable::whyRefuse(std::string_view path,
                                                         String8 const& typeName) const {
  auto const found = publications_.find(path);
  if (found == publications_.end())
    return Refusal::unknownPath;
  if (found->second.root->fwkType()->fullName() != typeName)
    return Refusal::wrongType;
  return overlaps(*found->second.root) ? std::optional(Refusal::overlap) : std::nullopt;
}

void MountTable::requireMountable(std::string_view path, Entity const& root) const {
  if (closed())
    throw LinkClosedException("the link is closed");
  if (!root.vyxHasAttrLogInterface())
    refusePath(path, "the entity has no attribute-log interface");
  // A mount that only waits for its confirmation does not block its path.
  auto const usesPath = [&](Mount const& each) { return each.root && each.path == path; };
  if (publications_.contains(path) || std::any_of(mounts_.begin(), mounts_.end(), usesPath))
    refusePath(path, "the path is in use");
}

// An entity has one id on a stream, so it can belong to one mount only.
bool MountTable::overlaps(Entity const& root) const {
  return std::any_of(mounts_.begin(), mounts_.end(),
                     [&](Mount const& each) { return each.root && overlap(*each.root, root); });
}

// The role is part of the key because each end numbers its own requests: if both have sent one,
// number 1 names a mirror and a source here.
MountTable::Mounts::iterator MountTable::numbered(Role role, std::uint32_t number) {
  return std::find_if(mounts_.begin(), mounts_.end(), [&](Mount const& each) {
    return each.role == role && each.number == number;
  });
}

MountTable::Mounts::iterator MountTable::request(std::uint32_t number) {
  auto const mount = numbered(Role::mirror, number);
  // An adapter shows that the request has already been granted, so a second answer is an error.
  if (mount == mounts_.end() || mount->adapter)
    throw AttrLogRecordException("answer to no open request");
  return mount;
}

void MountTable::attach(Mount& mount, std::uint32_t accessFlag) {
  if (Ptr<Adapter> const earlier = mount.root->vyxNboAttrLogSa(out()))
    retire(frameworkKey(), *earlier); // another mount has named it
  auto const owner = makePtr<StreamAdapter::Owner>(mount.role == Role::source);
  mount.adapter = mount.root->vyxNboAttrLogSaIs(frameworkKey(), Flag::weakHold | accessFlag, 1,
                                                out(frameworkKey()), owner.get());
}

// `mount` is not touched once the unmounting has begun, since that calls the host's notifiees.
void MountTable::end(Mount& mount) {
  // Moving the root out is what marks the mount as ended for the other methods. The local pointers
  // keep both objects alive through the unmounting below.
  Ptr<Entity> const root = std::move(mount.root);
  Ptr<Adapter> const adapter = std::move(mount.adapter);
  mount.transferring = false;
  if (closed())
    return;
  // The record names the sender's side: a source writes a withdrawal, which the peer looks up
  // among its mirrors, and a mirror writes a release, looked up among the sources.
  bool const isSource = mount.role == Role::source;
  writeRecord(out(frameworkKey()),
              {linkAddress, isSource ? LinkRecordId::withdrawal : LinkRecordId::release},
              mount.number);
  if (adapter)
    unmount(frameworkKey(), *adapter);
}

} // namespace Vyx::NboAttrLog

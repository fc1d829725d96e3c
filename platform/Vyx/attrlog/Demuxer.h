#pragma once

#include <Vyx/attrlog/EntityIds.h>
#include <Vyx/attrlog/FlowOutQueue.h>
#include <Vyx/attrlog/RecordBuffer.h>
#include <Vyx/attrlog/StateAdapter.h>
#include <Vyx/collections/HashMap.h>
#include <Vyx/core/FrameworkKey.h>

namespace Vyx::NboAttrLog {

/// One end of a stream. It owns the adapters that are mounted there, hands each arriving record to
/// its addressee, and gives the flow-outs their turns.
///
/// The members that take a FrameworkKey are the framework's; the others a host may call.
///
/// The end that assigned an entity id tells the other when the entity ends. Until then the other
/// end keeps its copy alive, so that the id can be named at any time.
class VYX_API Demuxer : public PtrInterface {
public:
  using Adapter = Entity::VyxNboAttrLogSa;

  explicit Demuxer(Side side, std::size_t bufferBytes = Out::defaultBufferBytes,
                   String8 peerName = {});
  ~Demuxer() override;

  /// The stream, as a host may see it: to find an entity's adapter on it.
  Ptr<Out const> out() const { return out_; }
  Ptr<Out> const& out(FrameworkKey) const { return out_; }
  bool closed() const { return closed_; }
  /// Unmounts everything, without a word to the peer.
  void close() noexcept;
  /// Runs `action`, and lets what it raises leave. When memory runs out, the change or the record
  /// that it struck may be half made, and the peer would never learn the rest: the stream closes.
  template <class Action> void closingOnAllocationFailure(Action const& action) {
    try {
      action();
    } catch (...) {
      closeIfAllocationFailed();
      throw;
    }
  }
  /// For a handler: closes the stream if the exception is std::bad_alloc. Outside a handler it
  /// does nothing.
  void closeIfAllocationFailed() noexcept;

  /// Applies every record that the bytes complete. A refused record is skipped and its exception
  /// leaves the call; the bytes behind it wait for the next one. Broken framing closes the stream,
  /// and so does a failed allocation.
  void input(std::span<std::byte const> bytes);
  /// Writes what is owed, as far as the stream has room.
  void runFlowOuts() {
    if (flowOuts_.size() != 0 || referencesOwed_)
      drain();
  }

  // The adapter table

  Adapter* reactor(EntityId id) const { return adapters_.find(id); }
  std::size_t reactorCount() const { return adapters_.size(); }
  EntityId newEntityId(FrameworkKey) { return ids_.assign(); }
  /// Files the adapter under `id`, in place of whatever is filed there.
  void reactorIs(FrameworkKey, StreamAdapter& adapter, EntityId id);
  Ptr<Adapter> reactorDel(FrameworkKey, EntityId id) { return adapters_.remove(reactor(id)); }
  /// Closes the root's mount and drops every adapter that belongs to it.
  void unmount(FrameworkKey, Adapter& root);
  /// Drops an adapter so that its entity can be announced anew, and owes all references again.
  void retire(FrameworkKey, Adapter& adapter);

  // For the writer

  FlowOutQueue& flowOuts(FrameworkKey) { return flowOuts_; }
  /// The adapter's flow-out, opened if need be, now also owing the attributes from `start` on.
  FlowOut& createFlowOut(FrameworkKey, StreamAdapter& adapter, ConnectDesc const& route, bool flag,
                         AttributeId start);
  /// Tells the peer that the adapter's id has ended, if that is this end's duty.
  void sendEndNotice(FrameworkKey, StreamAdapter const& adapter);
  /// A record of `referrer` names `target`. A new orphan joins the mount that names it first.
  void onReference(FrameworkKey, Adapter const& referrer, Adapter& target);
  /// Is the entity closed to the peer's changes, whichever mount names it?
  virtual bool isGuarded(Entity const&) const { return false; }

  // For the reader

  /// The entity that a record names; null for 0.
  Entity* entity(FrameworkKey, EntityId id);
  /// Raises AttrLogEntityException unless the peer may announce a child under `id` in the place
  /// of `present`, which may be null.
  void checkAnnouncement(FrameworkKey, Entity const* present, EntityId id) const;
  /// Does `present` stand for another entity than the one that the peer announces under `id`?
  bool checkEphemeralEntityDeletion(FrameworkKey, Entity* present, EntityId id) const;

  /// The entities that are in the middle of a transfer from the peer. Takes linear time.
  std::size_t flowInCount() const;
  /// How many numbers outside their enumeration have arrived.
  std::uint64_t unknownEnums() const { return unknownEnums_; }
  void unknownEnumsInc(FrameworkKey, std::uint32_t count) { unknownEnums_ += count; }

protected:
  /// Takes the records for the link that the demultiplexer does not know itself.
  virtual void handleLinkRecord(AttributeId id, In& in);
  /// May the peer make entities at this end?
  virtual bool admitsOrphans() const { return true; }
  /// Raises AttrLogEntityException unless `id` is in the peer's range and has never been used.
  void requireFresh(EntityId id) const;
  /// Notes an id that the peer has announced for nothing; its records will be dropped quietly.
  void onAnnouncedInVain(EntityId id) { ids_.onAnnounced(id); }

private:
  void drain();
  /// Takes the adapter off the stream on the library's own behalf.
  void unmountOwn(Adapter& adapter);
  /// Takes an adapter off a mount that has closed. One whose id the peer assigned and whose mount
  /// the peer may see otherwise stays, under no mount, until the peer's notice ends it.
  void leaveMount(Adapter& adapter);
  std::optional<RecordBuffer::Record> nextRecord();
  void deliverTo(Adapter& adapter, MsgHeader const& header);
  /// Takes a record that is addressed to no adapter.
  void receive(EntityId address, AttributeId id);
  void receiveOrphan(AttributeId id);
  void receiveEndNotice();
  void receiveResendRequest();
  /// Null for an entity that has ended; raises for one that never was.
  Adapter* knownReactor(EntityId id) const;

  bool closed_ = false;
  bool delivering_ = false;
  /// Has an entity of one mount ever named one of another?
  bool mountsAreEntangled_ = false;
  bool referencesOwed_ = false;
  Ptr<Out> out_;
  Ptr<In> in_;
  Adapter* addressee_ = nullptr;
  HashMap<Adapter, EntityId, Adapter> adapters_;
  FlowOutQueue flowOuts_;
  RecordBuffer received_;
  EntityIds ids_;
  std::uint64_t unknownEnums_ = 0;
};

} // namespace Vyx::NboAttrLog

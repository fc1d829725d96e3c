#pragma once

#include <Vyx/attrlog/FlowIn.h>
#include <Vyx/attrlog/FlowOutQueue.h>
#include <Vyx/attrlog/Out.h>
#include <Vyx/collections/HashMapGeneric.h>

namespace Vyx {

/// Ties one entity to one stream: its id there, what it owes the peer, and what is on its way in.
class VYX_API StreamAdapter : public PtrInterface::NotifieeConst, public HashMember {
public:
  using Owner = MsgChannel::Constrainer::VyxEntry;
  /// The `role` word of the record's header.
  using DeserializationOptions = std::uint32_t;

  enum class SyncMode : std::uint32_t { none = 0, synchronized = 1, synchronizing = 2 };
  /// Raises the range exception for any other number.
  static SyncMode SyncModeInstance(std::uint32_t number);

  /// A commit removes what the peer has not named since the begin; an abort removes nothing.
  enum class AttrTransactionType : std::uint32_t { begin = 0, abort = 1, commit = 2 };

  /// The flags that a child may take from its parent.
  static constexpr std::uint32_t inheritedFlagsMask() { return 0xffffc3cf; }

  ~StreamAdapter() override;

  // What a host may call. Each keeps the link exact, or closes it.

  /// True silences the adapter and marks it for deletion; false undoes that.
  virtual void vyxDoZombieReactors(bool zombie) = 0;
  /// Leaves the stream, and joins `out` unless that is empty or the adapter has no entity. Only a
  /// stream of no link can be joined so: a link's raises MountException, and nothing changes.
  /// Unless the library unmounts the adapter itself, leaving a link closes it, without a word to
  /// the peer, and the adapter joins nothing.
  virtual void doRemountSelf(Ptr<NboAttrLog::Out> const& out);

  EntityId entityId() const { return entityId_; }
  /// The id under which it is filed, or last was: a walk over the table goes on from there.
  EntityId fwkKey() const { return filedUnder_; }
  bool hasUnifiedEntityId() const { return vyx_bitSet().any(Flag::unifiedEntityId); }
  bool isOrphan() const { return vyx_bitSet().any(Flag::orphan); }
  SyncMode syncMode() const { return syncMode_; }
  Entity const* vyxNotifierEntity() const { return static_cast<Entity*>(rawNotifier()); }
  virtual Entity* vyxNotifierEntity() { return static_cast<Entity*>(rawNotifier()); }
  NboAttrLog::FlowIn const& flowIn() const { return flowIn_; }

  /// Do the flags forbid writing just now?
  bool isMuted() const {
    constexpr std::uint32_t muting =
        Flag::handlingInput | Flag::resyncMark | Flag::outputHold | Flag::peerSyncMode;
    return (vyx_bitSet().value() & (muting | Flag::outputEnabled)) != Flag::outputEnabled;
  }
  bool inFlowOutStep() const { return vyx_bitSet().any(Flag::scheduledFlowOut); }

  /// The flags with which this adapter mounts a child.
  Vyx_BitSet childFlags() const {
    return vyx_bitSet().value() & inheritedFlagsMask() & Vyx_BitSet::notificationBitMask();
  }

protected:
  // The rest is the framework's.

  /// Marks, for its scope, an unmount or a removal of the adapter that the library itself makes:
  /// it closes nothing. Any other is the host's, and closes the link, since the peer would never
  /// learn of it. The mark holds for the adapter's next unmount or removal alone, so that what a
  /// hook does meanwhile is the host's again. It keeps the adapter alive for its scope, since the
  /// unmount may drop the adapter's last reference.
  class VYX_API OwnUnmount {
  public:
    OwnUnmount(FrameworkKey, StreamAdapter& adapter) : adapter_(adapter), keep_(adapter) {
      adapter.ownUnmount_ = true;
    }
    OwnUnmount(OwnUnmount const&) = delete;
    OwnUnmount& operator=(OwnUnmount const&) = delete;
    ~OwnUnmount() { adapter_.ownUnmount_ = false; }

  private:
    StreamAdapter& adapter_;
    Hold keep_;
  };

  /// Only the framework makes adapters, so that every one is of a class that it knows.
  StreamAdapter(FrameworkKey, Vyx_BitSet flags, Ptr<NboAttrLog::Out> out, PtrInterface* owner);

  /// One step: writes what the flow-out owes, from attribute `id` on, while the stream has room.
  /// Answers the id at which to go on, or 0 at the end of the attributes.
  virtual AttributeId handleAttrFlowOut(AttributeId id) = 0;
  /// Frees what the flow-out has saved for the attribute at which it stands.
  virtual void freeResyncState(Ptr<NboAttrLog::FlowOut> const& flowOut) = 0;
  /// Takes an entity id from this end's range, and starts writing.
  virtual void vyxOnInit();
  /// Starts a first transfer: opens sync mode and owes the whole entity.
  virtual void vyxInstantiateSerialize();
  /// Announces the entity without a parent, and owes the whole of it.
  virtual void doSerializeOrphan() = 0;
  /// Applies the record that stands in the reverse log. With `in`, reads the record from there
  /// instead and answers it with the local value. `count` is the size of the payload.
  virtual void handleAttrDeserialization(AttributeId id, DeserializationOptions options,
                                         unsigned count, Ptr<NboAttrLog::In> const& in) = 0;
  /// The base closes the flow-in's transaction.
  virtual void handleAttrTransaction(AttributeId id, AttrTransactionType type, unsigned count);
  /// Makes a flow-out that owes the attributes from `start` on.
  virtual Ptr<NboAttrLog::FlowOut> flowOutIs(Ptr<NboAttrLog::Out> const& out,
                                             ConnectDesc const& route, bool flag,
                                             AttributeId start) = 0;
  /// Writes an attribute as if it had changed. For a collection, `key` points to the key.
  virtual void doNotification(AttributeId id, void* key) = 0;
  virtual void syncModeIs(SyncMode mode) { syncMode_ = mode; }
  /// Owes every attribute that names other entities by their ids.
  virtual void resendReferences() = 0;

  /// Empty once the adapter has left its stream.
  Ptr<NboAttrLog::Out> const& nboAttrLogOut() const { return out_; }
  NboAttrLog::Demuxer* streamDemuxer() const {
    return out_ ? demuxFor(out_->reverseLog_.get()) : nullptr;
  }
  Owner* owner() const { return owner_.get(); }
  NboAttrLog::FlowOut* flowOut() const { return flowOut_.get(); }
  NboAttrLog::FlowIn& flowIn() { return flowIn_; }
  Ptr<NboAttrLog::In> const& reverseLog() const { return out_->reverseLog_; }
  /// Is the library unmounting or removing the adapter itself just now?
  bool ownUnmount() const { return ownUnmount_; }

  /// May the running step write another record, even one with the largest chunk?
  bool continueFlowOut() const {
    return inFlowOutStep() && flowOut_ && out_->hasSufficientBuffer() &&
           flowOut_->queue().stepMayGoOn();
  }
  /// Gives a child back the right to write, which `childFlags` drops.
  void doFixChildFlags(StreamAdapter& child) const;

  /// Owes the peer the whole entity, defaults and empty collections included.
  void doThis();
  /// Owes the peer one attribute in full.
  void resend(AttributeId id);
  /// Takes the id that the peer gave the entity, and starts writing.
  void doEntityIdIs(EntityId id, NboAttrLog::Demuxer& demuxer);
  /// Changes the sync mode and tells the peer.
  void sendSyncMode(SyncMode mode);
  /// Leaves the stream without a word, for an entity that the peer has never heard of.
  void withdraw() noexcept;
  /// Closes the whole stream that the adapter is on, if any, without a word to the peer.
  void closeStream() noexcept;

  /// Answers a record for which the type has no use, by raising AttrLogRecordException.
  [[noreturn]] void doBaseVyxNboAttrLogSaMsg(AttributeId id) const;
  [[noreturn]] void doThrowReadOnly(Ptr<VyxAttr const> const& attr) const;

  /// Leaves the stream. If this end assigned the id, the peer is told that it has ended.
  void leave();

private:
  friend class Entity;
  friend class NboAttrLog::Demuxer;
  friend class NboAttrLog::FlowOut;
  friend class NboAttrLog::FlowOutQueue;
  friend class NboAttrLog::MountTable;

  Ptr<NboAttrLog::Out> out_;
  EntityId entityId_;
  EntityId filedUnder_;
  Ptr<NboAttrLog::FlowOut> flowOut_;
  NboAttrLog::FlowIn flowIn_;
  Ptr<Owner> owner_;
  /// The entity, for as long as the peer, who assigned its id, may name it.
  Ptr<Entity> keptAlive_;
  SyncMode syncMode_ = SyncMode::none;
  bool ownUnmount_ = false;
};

} // namespace Vyx

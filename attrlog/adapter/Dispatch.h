// The operations of a state adapter that go through the attributes of its type.
#pragma once

#include "attrlog/reader/Sweep.h"
#include "attrlog/writer/Step.h"

namespace Aaa::AttrLog {

/// The attribute that a record's id names, whether it sets or deletes.
constexpr AttributeId attributeOf(AttributeId id) {
  return id < 0 ? static_cast<AttributeId>(0U - static_cast<unsigned>(id)) : id;
}

template <class X> bool isChildRecord(AttributeId id) {
  return AttributesOf<X>::anyOf([id]<class A>(A) { return Owning<A> && A::id == attributeOf(id); });
}

template <class X> void StateAdapter<X>::attach(X& entity) {
  Hold const keep(*this);
  reactor_ = Named::VyxNboAttrLogSaAdapter_::VyxNboAttrLogSaAdapter_Is(entity, *this);
  isWeakReferenceIs(vyx_bitSet().any(Flag::weakHold));
  hold(&entity);
  followSyncMode();
}

template <class X> void StateAdapter<X>::doRemountSelf(OutPtr const& out) {
  Hold const keep(*this);
  Ptr<X> const entity = notifier();
  OutPtr const previous = nboAttrLogOut();
  AnyAdapter::doRemountSelf(out);
  if (entity)
    unmountChildren(previous, *entity);
}

// Writing

template <class X>
Ptr<AnyFlowOut> StateAdapter<X>::flowOutIs(OutPtr const& out, Vyx::ConnectDesc const& route,
                                           bool flag, AttributeId start) {
  return Vyx::makePtr<typename Named::FlowOut>(out, this, route, flag, start);
}

template <class X> AttributeId StateAdapter<X>::handleAttrFlowOut(AttributeId id) {
  static constexpr auto entries = stepEntries(AttributesOf<X>{});
  return runStep(*this, entries, id);
}

template <class X> void StateAdapter<X>::vyxInstantiateSerialize() {
  if (!nboAttrLogOut())
    return;
  AnyAdapter::vyxInstantiateSerialize();
  AttributesOf<X>::forEach([this]<class A>(A) {
    if constexpr (Is<A, Kind::Child>)
      A::call(named());
    else if constexpr (Is<A, Kind::Children>)
      flush(A{}, *this);
  });
}

template <class X> void StateAdapter<X>::doSerializeOrphan() {
  namespace Log = Vyx::NboAttrLog;
  if (!nboAttrLogOut())
    return;
  auto const write = [this](auto const&... arguments) {
    writeRecord(nboAttrLogOut(), {Log::orphanAddress, Log::RecordId::orphan},
                Log::PayloadSection::type, Vyx::TypeId{Schema<X>::fullName},
                Log::PayloadSection::constructorArguments, arguments...,
                Log::PayloadSection::entityId, entityId());
  };
  std::apply(write, argumentsOf(entity()));
  doThis();
}

template <class X> void StateAdapter<X>::doNotification(AttributeId id, void* key) {
  auto const notify = [&]<class A>(A) {
    if constexpr (Keyed<A>) {
      if (!key)
        Vyx::throwRangeException("null key for a keyed attribute not allowed");
      A::call(named(), *static_cast<typename A::Key const*>(key));
    } else if constexpr (Single<A>) {
      if (id > 0)
        A::call(named());
    }
  };
  AttributesOf<X>::withId(attributeOf(id), notify, [] {});
}

template <class X> void StateAdapter<X>::resendReferences() {
  AttributesOf<X>::forEach([this]<class A>(A) {
    if (Indexing<A> || Is<A, Kind::Reference>)
      this->resend(A::id);
  });
}

// Reading

/// Answers false for a record that the attribute does not take.
template <class A>
bool readRecord(A attr, AdapterOf<A>& adapter, Record const& record, bool deletes) {
  constexpr bool deletable = Keyed<A> || Owning<A>;
  if constexpr (deletable)
    if (deletes)
      readDeletion(attr, adapter, record);
  if constexpr (Notifying<A>)
    if (!deletes)
      read(attr, adapter, record);
  return deletes ? deletable : Notifying<A>;
}

template <class X>
void StateAdapter<X>::handleAttrDeserialization(AttributeId id, DeserializationOptions,
                                                unsigned count, Ptr<In> const& in) {
  namespace RecordId = Vyx::NboAttrLog::RecordId;
  Ptr<In> const& source = in || !nboAttrLogOut() ? in : reverseLog();
  if (!source || !rawNotifier())
    return;
  Hold const keep(entity());
  Record record(*this, id, *source, !in, count);
  if (HasChildren<X> && attributeOf(id) == RecordId::wrapper)
    id = record.unwrap(id, &isChildRecord<X>);
  auto const readAttribute = [&](auto attr) { return readRecord(attr, *this, record, id < 0); };
  if (id == RecordId::syncMode)
    record.readSyncMode();
  else if (!AttributesOf<X>::withId(attributeOf(id), readAttribute, [] { return false; }))
    doBaseVyxNboAttrLogSaMsg(id);
}

template <class X>
void StateAdapter<X>::handleAttrTransaction(AttributeId id, Transaction type, unsigned count) {
  requirePeerMayWrite(id);
  transact(id, type, count);
}

template <class X>
void StateAdapter<X>::transact(AttributeId id, Transaction type, unsigned count) {
  constexpr bool hasTransfers =
      AttributesOf<X>::anyOf([]<class A>(A) { return Keyed<A> || Is<A, Kind::Text, Kind::Child>; });
  if (hasTransfers && nboAttrLogOut()) {
    Hold const keep(entity());
    if (type == Transaction::begin && !vyx_bitSet().any(Flag::peerSyncMode))
      flowIn().beginTransaction(id);
    else if (type == Transaction::commit)
      flowIn().endTransaction(id); // now, or a sweep that raises would leave the attribute mute
    AttributesOf<X>::withId(
        id, [&](auto attr) { AttrLog::transact(attr, *this, type); }, [] {});
  }
  AnyAdapter::handleAttrTransaction(id, type, count);
}

template <class X> void StateAdapter<X>::followSyncMode() {
  Vyx::NboAttrLog::Demuxer const* const demuxer = streamDemuxer();
  if (!demuxer || demuxer->closed() || !vyx_bitSet().any(Flag::handlingInput))
    return;
  auto const type =
      syncMode() == SyncMode::synchronizing ? Transaction::begin : Transaction::commit;
  AttributesOf<X>::forEach([&]<class A>(A) {
    if (Keyed<A> || Owning<A>)
      this->transact(A::id, type, 0);
  });
}

// The entity's side

template <class X>
Ptr<AnyAdapter> mount(X& entity, Vyx::NotifieeFlags flags, unsigned word,
                      Vyx::ValidPtr<Out> const& out, Vyx::PtrInterface* owner) {
  using Named = typename X::VyxNboAttrLogSa;
  Vyx::PtrInterface::Hold const keep(entity);
  if (Ptr<AnyAdapter> present = AnyAdapter::of(entity.vyxNboAttrLogSa(out))) {
    if (dynamic_cast<Named*>(present.get())) {
      present->vyx_bitSet().notificationFlagsIs(flags);
      return present;
    }
    AnyAdapter::OwnUnmount const own(Vyx::frameworkKey(), *present);
    entity.vyxNboAttrLogSaDel(out);
  }
  return Vyx::makePtr<Named>(flags, &entity, word, out, owner);
}

} // namespace Aaa::AttrLog

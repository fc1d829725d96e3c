// How an entity finds its state adapters: they listen from its notifiee list.
#include <Vyx/attrlog/Demuxer.h>

#include <Vyx/core/Notifiee.h>
#include <Vyx/core/detail/FrameworkKeys.h>

namespace Vyx {
namespace {

using Adapter = Entity::VyxNboAttrLogSa;
using NboAttrLog::Demuxer;
using NboAttrLog::Out;

/// The first adapter of the entity, in list order, for which `matches` holds.
template <class Matches> Adapter* findAdapter(Entity const& entity, Matches matches) {
  auto const& list = entity.notifiees();
  for (Entity::NotifieeConst const* each = list.first(); each; each = list.next(*each))
    if (Adapter* const adapter = Entity::vyxAdapterBehind(frameworkKey(), *each);
        adapter && matches(*adapter))
      return adapter;
  return nullptr;
}

Demuxer* demuxerOf(Ptr<Out const> const& out) {
  return out ? demuxFor(out->reverseLog(frameworkKey()).get()) : nullptr;
}

} // namespace

Ptr<Adapter const> Entity::vyxNboAttrLogSa(Ptr<Out const> const& out) const {
  return const_cast<Entity*>(this)->vyxNboAttrLogSa(out);
}

Adapter* Entity::vyxAdapterBehind(FrameworkKey, NotifieeConst const& notifiee) {
  PtrInterface::NotifieeConst* const reactor = notifiee.vyxRawReactor();
  // The list holds notifiees of other kinds too, so this test must come before the downcast.
  if (!reactor || !reactor->isStreamAdapter())
    return nullptr;
  auto* const adapter = static_cast<Adapter*>(reactor);
  // An adapter that now stands for another entity, or for none, does not count as this one's.
  return adapter->vyxNotifierEntity() == notifiee.entity() ? adapter : nullptr;
}

/// Is the adapter on a stream that shares entity ids with others?
bool Entity::vyxSharesEntityIds(Adapter const& adapter) {
  Ptr<Out> const& out = adapter.nboAttrLogOut();
  return out && out->hasReverseLog() && out->reverseLog(frameworkKey())->sharesEntityIds();
}

Ptr<Adapter> Entity::vyxNboAttrLogSa(Ptr<Out const> const& out) {
  if (!out)
    return findAdapter(*this, [](Adapter const& each) {
      // Without a stream to go by, an adapter that has none itself will do, or one whose unified
      // id holds across the streams that share ids.
      return !each.nboAttrLogOut() || (each.hasUnifiedEntityId() && vyxSharesEntityIds(each));
    });
  Demuxer const* const demuxer = demuxerOf(out);
  Adapter* found = nullptr;
  // The predicate does the work and its result only ends the walk. An adapter on another stream
  // lends its id: if that is 7, whatever `out` files under 7 is the answer, provided it stands for
  // this entity, since the same number may mean another entity there.
  findAdapter(*this, [&](Adapter& each) {
    if (each.nboAttrLogOut() == out)
      found = &each;
    else if (Adapter* const namesake = demuxer ? demuxer->reactor(each.entityId()) : nullptr)
      found = namesake->vyxNotifierEntity() == this ? namesake : nullptr;
    return found || !demuxer;
  });
  return found;
}

Ptr<Adapter> Entity::vyxNboAttrLogSaForMsgChannel(Ptr<Adapter> const& adapter) const {
  StreamAdapter::Owner const* const owner = ValidPtr<Adapter>(adapter)->owner();
  // Looks for a second adapter under the same mount. If the given one has no mount, a unified id
  // is accepted instead.
  return findAdapter(*this, [&](Adapter const& each) {
    return each.entityId().assigned() && vyxSharesEntityIds(each) && &each != adapter.get() &&
           (each.owner() == owner || (!owner && each.hasUnifiedEntityId()));
  });
}

ValidPtr<Adapter> Entity::vyxNboAttrLogSaIs(FrameworkKey, NotifieeFlags, unsigned, Ptr<Out> const&,
                                            PtrInterface*) {
  throw MountException("the entity has no attribute-log interface");
}

Ptr<Adapter> Entity::vyxNboAttrLogSaDel(Ptr<Out const> const& out) {
  Demuxer* const demuxer = demuxerOf(out);
  // This reference keeps the adapter alive once the table has let go of it.
  Ptr<Adapter> adapter = demuxer ? vyxNboAttrLogSa(out) : nullptr;
  if (!adapter)
    return nullptr;
  // The mark that OwnUnmount stands for is used up here, so it excuses one removal; a later one
  // counts as the host's unless marked again.
  bool const own = std::exchange(adapter->ownUnmount_, false);
  demuxer->reactorDel(frameworkKey(), adapter->entityId());
  if (!own) {
    // The host's: the peer's records for the entity would go unheard from now on.
    demuxer->close();
    // close() withdraws what it finds in the table, and this adapter has already left it.
    adapter->withdraw();
  }
  return adapter;
}

} // namespace Vyx

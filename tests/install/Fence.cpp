// A host program against the installed headers. Built with CALL=0 it makes the calls that a host
// may make on a link and on its adapters, and must compile and link. Built with any other CALL, it
// calls one member that only the framework may call, and must not compile, or where the case says
// so, must not link.
#include <Aaa.h>

using Vyx::Entity;
using Vyx::FrameworkKey;
using Vyx::Ptr;
using Vyx::NboAttrLog::Link;
using Adapter = Entity::VyxNboAttrLogSa;

#if CALL == 28
// A friend of the host's own making compiles, but no library exports the key's constructor.
namespace Vyx {
struct Detail::FrameworkKeys {
  static FrameworkKey make() { return {}; }
};
} // namespace Vyx
#elif CALL == 29
// A class of the host's own may open a protected name, but not make the mark without a key.
struct Opened : Adapter {
  using Vyx::StreamAdapter::OwnUnmount;
};
#endif

void host(Link& link, Ptr<Aaa::Status> const& status, Entity::NotifieeConst& reactor) {
  Ptr<Adapter> const adapter = status->vyxNboAttrLogSa(link.demuxer().out());
#if CALL == 0
  adapter->notifierIs(status);
  adapter->hasNotificationActiveIs(true);
  adapter->vyxDoZombieReactors(false);
  adapter->doRemountSelf(Vyx::makePtr<Vyx::NboAttrLog::Out>());
  adapter->onNotificationException(0);
  reactor.notifierIs(status);
  reactor.isRegisteredNotifieeIs(true);
  reactor.hasNotificationActiveIs(true);
  status->vyxNboAttrLogSaDel(link.demuxer().out());
  static_cast<void>(adapter->entityId().assigned() && adapter->isOrphan() &&
                    reactor.vyxRawReactor()->isStreamAdapter());
  static_cast<void>(link.demuxer().reactorCount() + link.demuxer().out()->pending().size());
#elif CALL == 1
  FrameworkKey const key{};
#elif CALL == 2
  FrameworkKey const key;
#elif CALL == 3
  status->vyxDissolveNotifiees(*static_cast<FrameworkKey const*>(nullptr));
#elif CALL == 4
  link.demuxer().reactorDel(adapter->entityId());
#elif CALL == 5
  link.demuxer().out()->put(std::uint32_t{1});
#elif CALL == 6
  link.demuxer().out()->reverseLog();
#elif CALL == 7
  adapter->nboAttrLogOut();
#elif CALL == 8
  adapter->vyx_bitSet().set(Vyx::Flag::outputHold);
#elif CALL == 9
  adapter->withdraw();
#elif CALL == 10
  adapter->doThis();
#elif CALL == 11
  adapter->handleAttrDeserialization(0, 0, 0, nullptr);
#elif CALL == 12
  Adapter::OwnUnmount const own(*adapter);
#elif CALL == 13
  reactor.onZeroReferences();
#elif CALL == 14
  reactor.vyx_bitSetIs(0);
#elif CALL == 15
  status->parentIs(nullptr);
#elif CALL == 16
  status->vyxNboAttrLogSaIs({}, 1, nullptr, nullptr);
#elif CALL == 17
  adapter->vyxNextIs(nullptr);
#elif CALL == 18
  adapter->streamDemuxer();
#elif CALL == 19
  adapter->leave();
#elif CALL == 20
  status->vyxMarkedForDeletionIs(true);
#elif CALL == 21
  link.demuxer().flowOuts();
#elif CALL == 22
  link.demuxer().unmount(*adapter);
#elif CALL == 23
  status->referencesDec();
#elif CALL == 24
  status->zeroReferencesIs(true);
#elif CALL == 25
  status->referencesLeak();
#elif CALL == 26
  struct Own : Adapter {
    Own() : Adapter(0, 1, nullptr, nullptr) {}
  };
#elif CALL == 27
  struct Own : Vyx::StreamAdapter {
    Own() : StreamAdapter(0, nullptr, nullptr) {}
  };
#elif CALL == 28 // fails to link
  link.demuxer().reactorDel(Vyx::Detail::FrameworkKeys::make(), adapter->entityId());
#elif CALL == 29
  Opened::OwnUnmount const own(*adapter);
#elif CALL == 30
  adapter->vyxOnInit();
#elif CALL == 31
  adapter->doNotification(0, nullptr);
#elif CALL == 32
  adapter->closeStream();
#elif CALL == 33
  adapter->handleAttrTransaction(0, {}, 0);
#elif CALL == 34
  adapter->resend(0);
#elif CALL == 35
  adapter->sendSyncMode({});
#elif CALL == 36
  adapter->doEntityIdIs(adapter->entityId(), link.demuxer());
#elif CALL == 37
  adapter->entityIdOf(*status);
#elif CALL == 38
  adapter->onEntityGone();
#elif CALL == 39
  link.demuxer().reactorIs({}, *adapter, adapter->entityId());
#elif CALL == 40
  link.demuxer().retire({}, *adapter);
#elif CALL == 41
  link.demuxer().createFlowOut({}, *adapter, {}, false, 0);
#elif CALL == 42
  link.demuxer().sendEndNotice({}, *adapter);
#elif CALL == 43
  link.demuxer().onReference({}, *adapter, *adapter);
#elif CALL == 44
  link.demuxer().entity({}, adapter->entityId());
#elif CALL == 45
  link.demuxer().newEntityId({});
#elif CALL == 46
  link.demuxer().unknownEnumsInc({}, 1);
#elif CALL == 47
  Vyx::makePtr<Vyx::NboAttrLog::Out>()->reverseLogIs({}, nullptr);
#elif CALL == 48
  status->parentAttrIdIs({}, 1);
#elif CALL == 49
  reactor.vyxStreamAdapterIs({});
#elif CALL == 50
  link.demuxer().checkAnnouncement({}, nullptr, adapter->entityId());
#elif CALL == 51
  link.demuxer().checkEphemeralEntityDeletion({}, nullptr, adapter->entityId());
#elif CALL == 52
  status->fwkType()->childAttrLogIs({}, nullptr, nullptr, nullptr);
#endif
}

int main() {}

// No entity can be mounted yet.
#include <Vyx/attrlog/Out.h>
#include <Vyx/attrlog/StateAdapter.h>

namespace Vyx {

using Adapter = Entity::VyxNboAttrLogSa;
using NboAttrLog::Out;

Ptr<Adapter const> Entity::vyxNboAttrLogSa(Ptr<Out const> const&) const { return nullptr; }
Ptr<Adapter> Entity::vyxNboAttrLogSa(Ptr<Out const> const&) { return nullptr; }
Ptr<Adapter> Entity::vyxNboAttrLogSaForMsgChannel(Ptr<Adapter> const&) const { return nullptr; }
Ptr<Adapter> Entity::vyxNboAttrLogSaDel(Ptr<Out const> const&) { return nullptr; }
ValidPtr<Adapter> Entity::vyxNboAttrLogSaIs(NotifieeFlags, unsigned, Ptr<Out> const&,
                                            PtrInterface*) {
  throwInternalException("the entity has no attribute-log interface");
}

} // namespace Vyx

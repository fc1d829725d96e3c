#include <Vyx/attrlog/EntityIds.h>

namespace Vyx::NboAttrLog {

bool EntityIds::wasUsed(EntityId id) const {
  if (isOwn(id))
    return (id.value() ^ ownRange_) <= lastAssigned_;
  auto const after = announced_.upper_bound(id.value());
  return isPeers(id) && after != announced_.begin() && id.value() <= std::prev(after)->second;
}

void EntityIds::onAnnounced(EntityId id) {
  if (!isPeers(id) || wasUsed(id))
    return;
  auto const after = announced_.upper_bound(id.value());
  if (after != announced_.begin() && std::prev(after)->second + stride == id.value())
    std::prev(after)->second = id.value();
  else
    announced_.emplace_hint(after, id.value(), id.value());
}

} // namespace Vyx::NboAttrLog

#pragma once

#include <Vyx/attrlog/Wire.h>

#include <map>

namespace Vyx::NboAttrLog {

/// The two ends of a link must choose different sides.
enum class Side { first, second };

/// Assigns this end's entity ids, and remembers which ids either end has ever used. That tells a
/// late record from one that names an entity which never was.
class VYX_API EntityIds {
public:
  explicit EntityIds(Side side) : ownRange_(side == Side::first ? 0 : secondRange) {}

  /// Never the same one twice.
  EntityId assign() { return EntityId(ownRange_ | (lastAssigned_ += stride)); }

  bool isOwn(EntityId id) const { return inRange(id, ownRange_); }
  bool isPeers(EntityId id) const { return inRange(id, ownRange_ ^ secondRange); }
  bool wasUsed(EntityId id) const;
  /// Notes an id of the peer's range; others are ignored.
  void onAnnounced(EntityId id);

private:
  static constexpr std::uint64_t secondRange = std::uint64_t{1} << 63;
  static constexpr std::uint64_t stride = 2; // the lowest bit stays set

  static bool inRange(EntityId id, std::uint64_t range) {
    return id.assigned() && (id.value() & secondRange) == range && (id.value() ^ range) != 1;
  }

  std::uint64_t ownRange_;
  std::uint64_t lastAssigned_ = 1;
  /// First and last id of each unbroken run. A peer that counts up needs a single entry.
  std::map<std::uint64_t, std::uint64_t> announced_;
};

} // namespace Vyx::NboAttrLog

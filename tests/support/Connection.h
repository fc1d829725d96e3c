#pragma once

#include <Vyx.h>

#include <limits>
#include <memory>

/// Two links in one thread, and the wire between them.
struct Connection {
  using Link = Vyx::NboAttrLog::Link;
  static constexpr std::size_t smallestBuffer = 0x10000;
  static constexpr std::size_t everything = std::numeric_limits<std::size_t>::max();

  explicit Connection(std::size_t bufferBytes = Link::Options().bufferBytes)
      : active({.side = Link::Side::first, .peerName = "standby", .bufferBytes = bufferBytes}),
        standby({.side = Link::Side::second, .peerName = "active", .bufferBytes = bufferBytes}) {}

  /// Carries up to `limit` bytes, and answers how many it carried.
  static std::size_t carry(Link& from, Link& to, std::size_t limit = everything) {
    std::span<std::byte const> bytes = from.output();
    std::vector<std::byte> const wire(
        bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(limit, bytes.size())));
    from.outputSent(wire.size());
    to.input(wire);
    return wire.size();
  }

  /// Carries bytes both ways until both ends are silent, and answers those that `active` sent.
  std::size_t drain() {
    std::size_t sent = 0;
    for (std::size_t round = 1; round != 0;) {
      std::size_t const back = carry(standby, active);
      std::size_t const forth = carry(active, standby);
      sent += forth;
      round = back + forth;
    }
    return sent;
  }

  /// Publishes `source`, mirrors it into `replica`, and waits for the first copy.
  void replicate(Vyx::Ptr<Vyx::Entity> const& source, Vyx::Ptr<Vyx::Entity> const& replica,
                 Link::Access access = Link::Access::readOnly, std::string_view path = "root") {
    active.publish(path, source, access);
    standby.mirror(path, replica);
    drain();
  }

  Link active;
  Link standby;
};

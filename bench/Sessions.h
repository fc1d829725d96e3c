// The tree that the replication jobs and the heap figures are about.
#pragma once

#include <Aaa.h>

/// A status whose sessions, numbered from 0, each have five short strings and one property of three
/// pairs. No two of them share a string.
Vyx::Ptr<Aaa::Status> statusWithSessions(std::uint32_t count);

/// Does `status` hold just what `statusWithSessions(count)` makes?
bool holdsSessions(Aaa::Status const& status, std::uint32_t count);

/// Two links in one thread. Making it runs the first transfer to its end.
struct Mirror {
  using Link = Vyx::NboAttrLog::Link;

  explicit Mirror(Vyx::Ptr<Aaa::Status> const& source);

  /// Answers whether there was anything to carry.
  static bool carry(Link& from, Link& to) {
    std::span<std::byte const> const bytes = from.output();
    to.input(bytes);
    from.outputSent(bytes.size());
    return !bytes.empty();
  }

  Vyx::Ptr<Aaa::Status> replica = Aaa::statusFactory("replica");
  std::optional<Link> active;
  std::optional<Link> standby;
};

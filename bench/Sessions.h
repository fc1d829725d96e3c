// The tree that the replication jobs and the heap figures are about.
#pragma once

#include <Aaa.h>

/// A status whose sessions, numbered from 0, each have five short strings and one property of three
/// pairs. No two of them share a string.
Vyx::Ptr<Aaa::Status> statusWithSessions(std::uint32_t count);

/// Does `status` hold just what `statusWithSessions(count)` makes?
bool holdsSessions(Aaa::Status const& status, std::uint32_t count);

/// Adds such a session, and indexes it by a process id of the same number.
void logIn(Aaa::Status& status, std::uint32_t number);
void logOut(Aaa::Status& status, std::uint32_t number);

/// Two links in one thread. Making it runs the first transfer to its end.
struct Mirror {
  using Link = Vyx::NboAttrLog::Link;

  explicit Mirror(Vyx::Ptr<Aaa::Status> const& source);

  /// Answers how many bytes it carried.
  static std::size_t carry(Link& from, Link& to) {
    std::span<std::byte const> const bytes = from.output();
    to.input(bytes);
    from.outputSent(bytes.size());
    return bytes.size();
  }
  /// Carries bytes both ways until both ends are silent, and answers those that the source sent.
  std::size_t drain();

  Vyx::Ptr<Aaa::Status> replica = Aaa::statusFactory("replica");
  std::optional<Link> active;
  std::optional<Link> standby;
  std::size_t firstTransferBytes = 0;
};

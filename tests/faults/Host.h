// A host that goes on after what a call of the library raises, as one that logs the error would.
#pragma once

#include "tests/faults/FailingAllocator.h"
#include "tests/support/Connection.h"

#include <algorithm>
#include <exception>
#include <vector>

/// Runs a call of the library, with the allocator armed. What it raises is noted, and the host
/// goes on, as a host that logs the error would.
class Host {
public:
  using Link = Connection::Link;

  template <class Call> void call(Call const& call) {
    FailingAllocator::Counting const counting;
    try {
      call();
    } catch (std::exception const&) {
      ++raised_;
    }
  }
  /// For a call that changes nothing when it raises: the host tries once more.
  template <class Call> void insist(Call const& call) {
    std::size_t const before = raised_;
    this->call(call);
    if (raised_ != before)
      this->call(call);
  }
  std::size_t raised() const { return raised_; }

  /// Carries at most `limit` bytes; answers how many.
  std::size_t carry(Link& from, Link& to, std::size_t limit = Connection::everything) {
    std::span<std::byte const> bytes;
    call([&] { bytes = from.output(); });
    std::vector<std::byte> const wire(
        bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(limit, bytes.size())));
    call([&] { from.outputSent(wire.size()); });
    call([&] { to.input(wire); });
    return wire.size();
  }

  /// Carries both ways until a round moves no byte and raises nothing.
  bool drain(Connection& links) {
    for (int round = 0; round < 100; ++round) {
      std::size_t const before = raised_;
      if (carry(links.standby, links.active) + carry(links.active, links.standby) == 0 &&
          raised_ == before)
        return true;
    }
    return false;
  }

private:
  std::size_t raised_ = 0;
};

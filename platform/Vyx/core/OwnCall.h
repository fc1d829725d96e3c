#pragma once

#include <Vyx/core/fwd.h>

namespace Vyx {

/// Marks, for its scope, the object on whose own behalf the library acts in this thread: what a
/// call does may then depend on whether the library or the host made it.
class VYX_API OwnCall {
public:
  /// An empty `actor` leaves the mark as it is.
  explicit OwnCall(void const* actor) noexcept;
  OwnCall(OwnCall const&) = delete;
  OwnCall& operator=(OwnCall const&) = delete;
  ~OwnCall();

  /// Is the library acting on `actor`'s behalf just now?
  static bool by(void const* actor) noexcept;

protected:
  struct Lift {};
  explicit OwnCall(Lift) noexcept;

private:
  void const* before_;
};

/// Lifts the mark for its scope, in which the host's hooks run. An object that ends runs them.
class VYX_API HostsTurn : OwnCall {
public:
  HostsTurn() noexcept : OwnCall(Lift{}) {}
};

} // namespace Vyx

#pragma once

namespace Vyx {

namespace detail {
struct FrameworkKeys;
} // namespace detail

/// Opens a member that only the framework calls, across its classes and the libraries built on it:
/// a host program cannot make a key, nor copy one, and so cannot call such a member. The framework
/// passes a new key each time.
class FrameworkKey {
public:
  FrameworkKey(FrameworkKey const&) = delete;
  FrameworkKey& operator=(FrameworkKey const&) = delete;

private:
  constexpr FrameworkKey() = default;
  friend struct detail::FrameworkKeys;
};

} // namespace Vyx

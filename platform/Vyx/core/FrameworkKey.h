#pragma once

namespace Vyx {

namespace Detail {
struct FrameworkKeys;
} // namespace Detail

/// Opens a member that only the framework calls, across its classes and the libraries built on it:
/// a host program can neither make a key nor copy one, and so cannot call such a member. The
/// framework passes a new key each time.
///
/// The constructor is defined in each of the framework's libraries, and exported by none: a host
/// program that names a friend of its own still cannot link a key.
class FrameworkKey final {
public:
  FrameworkKey(FrameworkKey const&) = delete;
  FrameworkKey& operator=(FrameworkKey const&) = delete;

private:
  FrameworkKey() noexcept;
  friend struct Detail::FrameworkKeys;
};

} // namespace Vyx

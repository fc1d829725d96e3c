// The framework's own code makes its keys here. This header is not installed.
#pragma once

#include <Vyx/core/FrameworkKey.h>

namespace Vyx {

struct Detail::FrameworkKeys {
  static FrameworkKey make() { return {}; }
};

/// The key to the members that only the framework calls.
inline FrameworkKey frameworkKey() { return Detail::FrameworkKeys::make(); }

} // namespace Vyx

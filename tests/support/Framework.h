// What a test reaches of the members that only the framework calls, as the library itself does.
#pragma once

#include "attrlog/adapter/fwd.h"

#include <Vyx/core/detail/FrameworkKeys.h>

/// The library's view of an adapter of one of its entities: `AnyAdapter::of(adapter)` opens the
/// members that a host cannot call.
using Aaa::AttrLog::AnyAdapter;

/// Tells the notifiee, as the entity does, that its notifier has lost its last reference.
inline void zeroReferencesOf(Vyx::PtrInterface::NotifieeConst& notifiee) {
  struct Opened : Vyx::PtrInterface::NotifieeConst {
    using NotifieeConst::onZeroReferences;
  };
  (notifiee.*&Opened::onZeroReferences)();
}

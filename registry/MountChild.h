#pragma once

#include <Aaa/fwd.h>

namespace Vyx {
class PtrInterface;
} // namespace Vyx

namespace Aaa {

/// Mounts `child` on `out` through the state adapter of its parent, an X. False if X holds no
/// children in an attribute of that name. attrlog/ defines it for the types that own children.
template <class X>
bool mountChild(Vyx::VyxAttr const& attr, Vyx::PtrInterface* child, OutPtr const& out);

} // namespace Aaa

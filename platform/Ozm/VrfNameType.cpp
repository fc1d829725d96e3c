#include <Ozm/VrfName.h>

#include <Vyx/reflect/ValueWrapper.h>

namespace L3 {

Vyx::VyxType* VrfName::_fwkType() {
  static Vyx::VyxType* const type = new Vyx::OpaqueType<VrfName>(Vyx::builtinName<VrfName>);
  return type;
}

namespace {

/// A client finds the type by name even if nothing has used it yet.
[[gnu::constructor]] void enterType() { VrfName::_fwkType(); }

} // namespace
} // namespace L3

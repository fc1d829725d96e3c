#pragma once

#include <Vyx/core/fwd.h>

#define AAA_API __attribute__((visibility("default")))

namespace Aaa {

/// The descriptors of an entity type's attributes; internal to the library.
template <class X> struct VYX_HIDDEN Schema;

using OutPtr = Vyx::Ptr<Vyx::NboAttrLog::Out>;

} // namespace Aaa

/// What every model type declares. `_fwkType()` answers the type object, which is never null.
#define AAA_TYPE_MEMBERS                                                                           \
  class VYX_HIDDEN _Type;                                                                          \
  class VYX_HIDDEN GenericIf_;                                                                     \
  static Vyx::VyxType* _fwkType()

#define AAA_VALUE_MEMBERS                                                                          \
  Vyx::VyxType* fwkType() const { return _fwkType(); }                                             \
  AAA_TYPE_MEMBERS

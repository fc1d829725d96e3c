// How the type objects make wrappers. genericif/ defines these for every type.
#pragma once

#include <Vyx/reflect/GenericIf.h>

namespace Aaa {

template <class X> struct Wrappers {
  /// The value or enumerator itself; for an entity type a pointer, which may be empty.
  using Subject = std::conditional_t<std::derived_from<X, Vyx::Entity>, Vyx::Ptr<X>, X>;

  static Vyx::Ptr<Vyx::GenericIf> of(Subject const& subject, bool isConst);
  /// Not for enumerations.
  static Vyx::Ptr<Vyx::GenericIf> fromList(Vyx::Ptr<Vyx::GenericIf const> const& arguments);
};

} // namespace Aaa

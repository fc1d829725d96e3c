// The attributes' descriptions, looked up once when the library is loaded.
#pragma once

#include "registry/Traits.h"

namespace Aaa {

/// The platform's two attributes stand before a type's own.
inline constexpr std::size_t firstOwnCacheEntry = 2;

/// The library's own, and hidden: GCC would otherwise export each one as a unique symbol, as the
/// entity types are exported. A test that includes this header reads an empty copy of its own; what
/// the cache holds shows in the read-only refusal.
template <ModelEntity X>
VYX_HIDDEN inline std::array<Vyx::VyxAttr const*,
                             firstOwnCacheEntry + AttributesOf<X>::size + HasKey<X>>
    attributeCache{};

/// Null if the attribute is hidden, or if introspection was off when the library was loaded.
template <class A> Vyx::VyxAttr const* cachedAttr(A) {
  using X = typename A::Owner;
  return std::get<firstOwnCacheEntry + A::id - AttributesOf<X>::firstId>(attributeCache<X>);
}

} // namespace Aaa

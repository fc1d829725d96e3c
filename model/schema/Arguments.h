// The constructor arguments of an entity type: its name, if it takes one, then its Argument rows.
#pragma once

#include "model/schema/Schema.h"

#include <tuple>

namespace Aaa {

namespace Detail {

template <class A> auto argumentOf(A, typename A::Owner const& entity) {
  if constexpr (Is<A, Kind::Argument>)
    return std::tuple(A::get(entity));
  else
    return std::tuple();
}

template <class X, class... A> auto argumentsOf(X const& entity, AttributeList<A...>) {
  auto rows = std::tuple_cat(argumentOf(A{}, entity)...);
  auto const named = [&]<class... Row>(Row const&... row) {
    if constexpr (std::is_constructible_v<X, Vyx::Name, Row...>)
      return std::tuple(entity.name(), row...);
    else
      return std::tuple<Row...>(row...);
  };
  return std::apply(named, rows);
}

} // namespace Detail

/// A tuple of the arguments from which the entity was made. Each Argument row counts one read.
template <ModelEntity X> auto argumentsOf(X const& entity) {
  return Detail::argumentsOf(entity, AttributesOf<X>{});
}

template <ModelEntity X> using Arguments = decltype(argumentsOf(std::declval<X const&>()));

/// Reads a value in its attribute-log form.
template <class T> T readItem(Vyx::NboAttrLog::In& in) {
  if constexpr (std::derived_from<T, Vyx::String8>)
    return in.nextString();
  else if constexpr (std::same_as<T, bool>)
    return in.nextbool();
  else if constexpr (std::same_as<T, double>)
    return in.nextSeconds();
  else if constexpr (std::same_as<T, std::uint16_t>)
    return in.nextU16();
  else if constexpr (std::same_as<T, std::uint32_t>)
    return in.nextU32();
  else
    return T(&in, Vyx::StreamBogon{});
}

template <ModelEntity X> Arguments<X> readArguments(Vyx::NboAttrLog::In& in) {
  // The braces fix the order of the reads.
  return [&]<class... T>(std::tuple<T...>*) {
    return Arguments<X>{readItem<T>(in)...};
  }(static_cast<Arguments<X>*>(nullptr));
}

} // namespace Aaa

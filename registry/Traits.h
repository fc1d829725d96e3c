// What the dictionary and the wrappers both need to know of a type or an attribute.
#pragma once

#include "model/schema/Arguments.h"
#include "model/schema/ValueSchema.h"

namespace Aaa {

template <class T, class... Candidates>
concept OneOf = (std::same_as<T, Candidates> || ...);

/// An entity type whose instances live in a keyed collection.
template <class X>
concept HasKey = requires(X const& entity) {
  entity.fwkKey();
};

/// An entity type that the dictionary makes from a name alone.
template <class X>
concept MadeFromName = OneOf<X, AuthenMethodList, AuthzMethodList, AcctMethodList, CounterConfig,
                             Config, Status, AaaPlugin::CounterConfig>;

/// A type whose instances a generic client may build from a list of arguments.
template <class X>
concept MadeFromList =
    !Enumeration<X> && !OneOf<X, Account, Session, SessionProperty, AaaPlugin::Host>;

template <class X>
concept HasChildren = AttributesOf<X>::anyOf([]<class A>(A) { return Owning<A>; });

/// Stands for the name among the descriptors of an entity's constructor arguments.
struct NameArgument {
  using Value = Vyx::Name;
  static constexpr std::string_view name = "name";
};

namespace Detail {

template <class... A> auto argumentRows(AttributeList<A...>) {
  return std::tuple_cat(
      std::conditional_t<Is<A, Kind::Argument>, std::tuple<A>, std::tuple<>>()...);
}

template <class X> auto parametersOf() {
  using Rows = decltype(argumentRows(AttributesOf<X>{}));
  if constexpr (ModelEntity<X>) {
    constexpr bool named = std::tuple_size_v<Arguments<X>> != std::tuple_size_v<Rows>;
    return std::tuple_cat(std::conditional_t<named, std::tuple<NameArgument>, std::tuple<>>(),
                          Rows());
  } else {
    return Rows();
  }
}

} // namespace Detail

/// A tuple of descriptors, each with `name` and `Value`, for the arguments of X's constructor.
template <class X> using Parameters = decltype(Detail::parametersOf<X>());

/// The attribute of its members under which a collection files them; empty if it has its own keys.
template <Keyed A> constexpr std::string_view keyAttrName(A) {
  if constexpr (Is<A, Kind::Children>)
    return std::tuple_element_t<0, Parameters<typename A::Value>>::name;
  else
    return Is<A, Kind::SelfIndex> ? "id" : "";
}

} // namespace Aaa

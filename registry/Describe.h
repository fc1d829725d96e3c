// Computes the descriptions from the attribute tables, at compile time.
#pragma once

#include "registry/AttributeCache.h"
#include "registry/Description.h"
#include "registry/ModelFile.h"

namespace Aaa::Describe {

namespace Flags {
// Each entry holds the two words of `AttrFlags`, then the introspection flags.
constexpr AttributeFlags stored = {{0x220143, 0x1000400}, 2};
constexpr AttributeFlags reference = {{0x8220143, 0x1000400}, 2};
// `child` and `children` have the bit 0x10000000 in the second word, which
// `AttrFlags::isInstantiating` tests; `reference` and `index` do not, so they hold entities
// without owning them.
constexpr AttributeFlags child = {{0x8220143, 0x11000400}, 2};
constexpr AttributeFlags children = {{0x9a20143, 0x11000400}, 0x22};
constexpr AttributeFlags map = {{0x1a20143, 0x1000400}, 2};
constexpr AttributeFlags queue = {{0x5a20143, 0x1000400}, 2};
constexpr AttributeFlags index = {{0x9a20143, 0x1000400}, 2};
// Has the words of `index` but the introspection flags of `children`, 0x22.
constexpr AttributeFlags selfIndex = {index.words, 0x22};
constexpr AttributeFlags constant = {{0x220001, 0x40000410}, 0};
constexpr AttributeFlags computed = {{0x220001, 0x400}, 0};
constexpr AttributeFlags argument = {{0x220109, 0x40000400}, 2};
constexpr AttributeFlags projection = {{0x220001, 0x40000400}, 0};
// The fields of a value that can change:
constexpr AttributeFlags settableArgument = {{0x22010f, 0x400}, 2};
constexpr AttributeFlags settableProjection = {{0x220007, 0x400}, 0};
constexpr AttributeFlags changingProjection = {{0x220005, 0x400}, 0};

constexpr AttributeFlags enumerator = {{0x20001, 0x40200400}, 0};
constexpr AttributeFlags hasAttrLogInterface = {{0x22001, 0x400}, 8};
constexpr AttributeFlags key = {{0x200001, 0x400}, 0};

constexpr std::uint32_t virtualSetterBit = 0x2000;  // in the first word
constexpr std::uint32_t defaultCollectionBit = 0x1; // among the introspection flags

constexpr AttributeFlags of(Kind kind) {
  switch (kind) {
  case Kind::Constant: return constant;
  case Kind::Derived:
  case Kind::Label: return computed;
  case Kind::Argument: return argument;
  case Kind::Projection: return projection;
  case Kind::Scalar:
  case Kind::Hidden:
  case Kind::Text: return stored;
  case Kind::Reference: return reference;
  case Kind::Child: return child;
  case Kind::Children: return children;
  case Kind::Map:
  case Kind::TextMap: return map;
  case Kind::Index: return index;
  case Kind::SelfIndex: return selfIndex;
  case Kind::Queue: return queue;
  }
  // Reached only by a kind that has no case above; it yields empty flags.
  return {};
}
} // namespace Flags

using DefaultCollection = Schema<SessionProperty>::Attr;

template <class A> constexpr AttributeFlags flagsOf(A) {
  using X = typename A::Owner;
  AttributeFlags flags = Flags::of(A::kind);
  if constexpr (!ModelEntity<X>) {
    // One settable field affects the others. If a value has a settable argument, that argument
    // gets 0x22010f as its first word and a projection that is not settable gets 0x220005; with no
    // settable field the projection keeps 0x220001.
    constexpr bool canChange = AttributesOf<X>::anyOf([]<class F>(F) { return F::settable; });
    if (A::settable)
      return Is<A, Kind::Argument> ? Flags::settableArgument : Flags::settableProjection;
    if (canChange && Is<A, Kind::Projection>)
      return Flags::changingProjection;
  }
  // For a stored attribute this turns the first word from 0x220143 into 0x222143.
  if (Notifying<A> && isPluginType<X>)
    flags.words.first |= Flags::virtualSetterBit;
  // Compares the whole attribute type, so a single attribute of a single owner matches.
  // Introspection flags of 0x22 would become 0x23.
  if (std::same_as<A, DefaultCollection>)
    flags.introspection |= Flags::defaultCollectionBit;
  return flags;
}

template <class T> constexpr std::string_view typeName() {
  // The choice is made at compile time, so `Schema<T>` is not needed for a type with a builtin
  // name.
  if constexpr (Vyx::builtinName<T>.empty())
    return Schema<T>::fullName;
  else
    return Vyx::builtinName<T>;
}

// The tuple serves only to deduce the parameters; an empty one gives an empty array.
template <class... P> constexpr auto describeArguments(std::tuple<P...>) {
  return std::array<ArgumentDescription, sizeof...(P)>{
      ArgumentDescription{P::name, typeName<typename P::Value>()}...};
}
template <class X> constexpr auto arguments = describeArguments(Parameters<X>());

template <class A> constexpr AttributeDescription describeAttribute(A attr) {
  using Form = AttributeDescription::Form;
  // A hidden attribute still takes its place in the array, but shows only its name and id, with no
  // type and no flags.
  if constexpr (Is<A, Kind::Hidden>) {
    return {A::name, A::id, nullptr, {}, nullptr, Form::hidden};
  } else {
    // `typeOf` is stored as a function and not called, because type objects are made at run time
    // and this runs at compile time.
    AttributeDescription description{A::name, A::id, Vyx::typeOf<typename A::Value>, flagsOf(attr)};
    if constexpr (Keyed<A>) {
      description.keyType = Vyx::typeOf<typename A::Key>;
      description.keyAttrName = keyAttrName(attr);
    }
    if constexpr (Is<A, Kind::SelfIndex>)
      description.form = Form::filedByKey;
    // Comes after the test for SelfIndex, so an owning attribute ends with the form `child` or
    // `children`. The member arguments are those of the constructor of the entity that it makes.
    if constexpr (Owning<A>) {
      description.form = Keyed<A> ? Form::children : Form::child;
      description.memberArguments = arguments<typename A::Value>;
    }
    return description;
  }
}

template <class X, class... A> constexpr auto describeAttributes(AttributeList<A...>) {
  constexpr AttributeDescription hasAttrLogInterface{"vyxHasAttrLogInterface",
                                                     Vyx::FrameworkAttr::hasAttrLogInterface,
                                                     Vyx::typeOf<bool>, Flags::hasAttrLogInterface};
  // An enumeration lists its enumerators in place of attributes, with the position as id: the
  // third name gets id 2.
  if constexpr (Enumeration<X>) {
    constexpr auto& names = EnumNames<X>::enumerators;
    std::array<AttributeDescription, names.size()> enumerators{};
    for (std::size_t i = 0; i < names.size(); ++i)
      enumerators[i] = {names[i], Vyx::AttributeId(i), Vyx::typeOf<X>, Flags::enumerator};
    return enumerators;
  } else if constexpr (HasKey<X>) {
    using Key = std::remove_cvref_t<decltype(std::declval<X>().fwkKey())>;
    // The order is the platform's entry, the type's own attributes, then the key. The first own
    // attribute is entry 1 here but entry 2 in `attributeCache`, so an index into one does not fit
    // the other.
    return std::array{
        hasAttrLogInterface, describeAttribute(A{})...,
        AttributeDescription{"fwkKey", Vyx::FrameworkAttr::key, Vyx::typeOf<Key>, Flags::key}};
  } else if constexpr (ModelEntity<X>) {
    return std::array{hasAttrLogInterface, describeAttribute(A{})...};
  } else {
    // The array deduces its type from its elements, so a value type needs at least one attribute.
    return std::array{describeAttribute(A{})...};
  }
}
template <class X> constexpr auto attributes = describeAttributes<X>(AttributesOf<X>{});

template <class X> constexpr TypeDescription describeType() {
  using Category = TypeDescription::Category;
  TypeDescription description{Schema<X>::fullName,
                              Schema<X>::shortName,
                              Enumeration<X> ? Category::enumeration : Category::value,
                              sizeof(X),
                              Vyx::typeOf<X>,
                              arguments<X>,
                              attributes<X>};
  // `attributeCache` exists only for entities, hence the compile-time branch; it also replaces the
  // category `value` set above.
  if constexpr (ModelEntity<X>) {
    description.category = Category::entity;
    description.cache = attributeCache<X>;
    description.keepPointerAccess = keepPointerAccess<X>;
  }
  if (std::same_as<X, DefaultCollection::Owner>)
    description.defaultCollection = DefaultCollection::name;
  return description;
}

// Keeps the order in which the types are passed, and needs at least one.
template <class... X> constexpr std::array types = {describeType<X>()...};

} // namespace Aaa::Describe

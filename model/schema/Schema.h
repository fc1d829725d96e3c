// Turns the tables into compile-time descriptors: `Schema<Config>::DscpValue` and its like.
#pragma once

#include "model/schema/Attribute.h"
#include "model/schema/Tables.h"

#include <Aaa.h>
#include <AaaPlugin.h>

#include <string_view>

#define AAA_READABLE(attr)                                                                         \
  static decltype(auto) get(Owner const& owner, auto const&... key) { return owner.attr(key...); }

#define AAA_NOTIFYING(Key, attr, Attr)                                                             \
  AAA_READABLE(attr)                                                                               \
  template <class... Args> static decltype(auto) set(Owner& owner, Args&&... args) {               \
    return owner.attr##Is(std::forward<Args>(args)...);                                            \
  }                                                                                                \
  static constexpr void (Owner::NotifieeConst::*hook)(Key) = &Owner::NotifieeConst::on##Attr;      \
  static void call(auto& target, auto const&... key) { target.on##Attr(key...); }

#define AAA_STORED(Key, attr, Attr)                                                                \
  AAA_NOTIFYING(Key, attr, Attr)                                                                   \
  static auto& field(Owner& owner) { return owner.attr##_; }                                       \
  static auto const& field(Owner const& owner) { return owner.attr##_; }

#define AAA_REMOVABLE(Key, attr, Attr)                                                             \
  AAA_STORED(Key, attr, Attr)                                                                      \
  static auto del(Owner& owner, auto&&... which) { return owner.attr##Del(which...); }

#define AAA_VALUE_OF(attr) using Value = decltype(std::declval<Owner const&>().attr());

#define AAA_DESCRIBE_Constant(attr, ...) AAA_VALUE_OF(attr) AAA_READABLE(attr)
#define AAA_DESCRIBE_Label AAA_DESCRIBE_Constant
#define AAA_DESCRIBE_Argument AAA_DESCRIBE_Constant
#define AAA_DESCRIBE_Projection AAA_DESCRIBE_Constant
#define AAA_DESCRIBE_Derived(attr, Attr, Type) using Value = Type;
#define AAA_DESCRIBE_Scalar(attr, Attr, ...) AAA_VALUE_OF(attr) AAA_STORED(, attr, Attr)
#define AAA_DESCRIBE_Text AAA_DESCRIBE_Scalar
#define AAA_DESCRIBE_Hidden(attr, Attr, ...) AAA_VALUE_OF(attr) AAA_NOTIFYING(, attr, Attr)
#define AAA_DESCRIBE_Reference(attr, Attr, ...)                                                    \
  using Value = decltype(Owner::attr##_)::element_type;                                            \
  AAA_STORED(, attr, Attr)
#define AAA_DESCRIBE_Child(attr, Attr, ...)                                                        \
  using Value = decltype(Owner::attr##_)::Value;                                                   \
  AAA_REMOVABLE(, attr, Attr)
#define AAA_DESCRIBE_Map(attr, Attr, ...)                                                          \
  using Collection = decltype(Owner::attr##_);                                                     \
  using Key = Collection::Key;                                                                     \
  using Value = Collection::Value;                                                                 \
  using Entry = Collection::Entry;                                                                 \
  AAA_REMOVABLE(Key, attr, Attr)                                                                   \
  static void announce(Owner& owner, Key const& key) { owner.attr##Notify(key); }
#define AAA_DESCRIBE_Children AAA_DESCRIBE_Map
#define AAA_DESCRIBE_TextMap AAA_DESCRIBE_Map
#define AAA_DESCRIBE_Index AAA_DESCRIBE_Map
#define AAA_DESCRIBE_SelfIndex AAA_DESCRIBE_Map
#define AAA_DESCRIBE_Queue(attr, Attr, ...)                                                        \
  AAA_DESCRIBE_Map(attr, Attr) static void enq(Owner& owner, Value const& value) {                 \
    owner.attr##Enq(value);                                                                        \
  }                                                                                                \
  static Value deq(Owner& owner) { return owner.attr##Deq(); }

#define AAA_DESCRIPTOR(X, KIND, ID, attr, Attr, ...)                                               \
  struct Attr : Attribute<X, Kind::KIND, ID> {                                                     \
    static constexpr std::string_view name = #attr;                                                \
    AAA_DESCRIBE_##KIND(attr, Attr, __VA_ARGS__)                                                   \
  };
#define AAA_LIST_ENTRY(X, KIND, ID, attr, Attr, ...) ::Add<Attr>

#define AAA_SCHEMA(Space, Class, TABLE)                                                            \
  template <> struct Schema<::Space::Class> {                                                      \
    static constexpr std::string_view shortName = #Class;                                          \
    static constexpr std::string_view fullName = #Space "::" #Class;                               \
    TABLE(AAA_DESCRIPTOR, ::Space::Class)                                                          \
    using Attributes = AttributeList<> TABLE(AAA_LIST_ENTRY, );                                    \
    static_assert(Attributes::isNumberedInOrder());                                                \
  };

namespace Aaa {

AAA_ENTITIES(AAA_SCHEMA)

template <class X> using AttributesOf = typename Schema<X>::Attributes;

/// One of the fourteen entity classes.
template <class X>
concept ModelEntity = std::derived_from<X, Vyx::Entity>;

/// What a lookup answers: a pointer where the attribute holds entities, else the value.
template <class A>
using Held = std::conditional_t<ModelEntity<typename A::Value>, Vyx::Ptr<typename A::Value>,
                                typename A::Value>;

/// What an entry of a keyed attribute holds; empty for null.
template <Keyed A> Held<A> heldBy(A, typename A::Entry* entry) {
  if constexpr (Is<A, Kind::Children>)
    return entry;
  else
    return entry ? entry->value() : Held<A>();
}

} // namespace Aaa

#undef AAA_READABLE
#undef AAA_NOTIFYING
#undef AAA_STORED
#undef AAA_REMOVABLE
#undef AAA_VALUE_OF
#undef AAA_DESCRIBE_Constant
#undef AAA_DESCRIBE_Label
#undef AAA_DESCRIBE_Argument
#undef AAA_DESCRIBE_Projection
#undef AAA_DESCRIBE_Derived
#undef AAA_DESCRIBE_Scalar
#undef AAA_DESCRIBE_Text
#undef AAA_DESCRIBE_Hidden
#undef AAA_DESCRIBE_Reference
#undef AAA_DESCRIBE_Child
#undef AAA_DESCRIBE_Map
#undef AAA_DESCRIBE_Children
#undef AAA_DESCRIBE_TextMap
#undef AAA_DESCRIBE_Index
#undef AAA_DESCRIBE_SelfIndex
#undef AAA_DESCRIBE_Queue
#undef AAA_DESCRIPTOR
#undef AAA_LIST_ENTRY
#undef AAA_SCHEMA

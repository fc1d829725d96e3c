// The descriptors of the value types' fields, and the names of values and enumerations.
#pragma once

#include "model/schema/Schema.h"

#include <functional>

// Every value type and every enumeration: ROW(namespace, name).
// clang-format off
#define AAA_VALUES(ROW)                                                            \
  ROW(Aaa, UserId) ROW(Aaa, SessionId) ROW(Aaa, MethodIndex)                       \
  ROW(Aaa, AuthenMethod) ROW(Aaa, AuthzMethod) ROW(Aaa, AcctMethod)                \
  ROW(Aaa, HostSpec) ROW(Aaa, HostGroupMember) ROW(AaaPlugin, Timeout)
#define AAA_ENUMERATIONS(ROW) ROW(Aaa, SessionState) ROW(Aaa, AcctAction) ROW(Aaa, HostGroupType)
// clang-format on

namespace Aaa {

/// A string as a template argument.
template <std::size_t N> struct Literal {
  constexpr Literal(char const (&text)[N]) { std::copy_n(text, N, bytes.begin()); }
  std::array<char, N> bytes{};
};

/// The descriptor of a field of the value type X; it has the members of a scalar attribute's.
template <class X, Kind K, Vyx::AttributeId Id, Literal Name, auto Get, auto Set = nullptr>
struct Field : Attribute<X, K, Id> {
  using Value = std::invoke_result_t<decltype(Get), X const&>;
  /// A copy of the name's own: Clang 14 exports a template argument's object, hidden or not.
  static constexpr std::array text = Name.bytes;
  static constexpr std::string_view name = text.data();
  static constexpr bool settable = !std::is_null_pointer_v<decltype(Set)>;

  static Value get(X const& owner) { return std::invoke(Get, owner); }
  static void set(X& owner, Value const& value) { std::invoke(Set, owner, value); }
};

namespace Detail {

template <std::uint32_t N> std::uint32_t bound(MethodIndex const&) { return N; }

inline void replaceSpec(HostGroupMember& member, HostSpec const& spec) {
  member = HostGroupMember(spec);
}

/// The accounting port takes no part.
inline std::uint32_t hashOf(HostSpec const& spec) {
  constexpr std::uint32_t goldenRatio = 0x9e3779b9;
  std::uint32_t hash = spec.port();
  for (std::uint32_t const part : {spec.hostname().hash(), spec.vrf().hash()})
    hash ^= part + goldenRatio + (hash << 6) + (hash >> 2);
  return hash;
}

} // namespace Detail

/// `List` holds the fields in id order. The Arguments among them are the constructor's.
template <class X> struct Fields {
  using List = AttributeList<Field<X, Kind::Argument, 2, "value", &X::value>>;
};

template <class X>
requires std::derived_from<X, Id<X>>
struct Fields<X> {
  using List = AttributeList<Field<X, Kind::Argument, 2, "value", &X::value>,
                             Field<X, Kind::Projection, 3, "hash", &X::hash>>;
};

template <> struct Fields<MethodIndex> {
  using X = MethodIndex;
  using List = AttributeList<Field<X, Kind::Argument, 2, "value", &X::value, &X::valueIs>,
                             Field<X, Kind::Constant, 3, "min", &Detail::bound<X::min>>,
                             Field<X, Kind::Constant, 4, "max", &Detail::bound<X::max>>,
                             Field<X, Kind::Projection, 5, "hash", &X::hash, &X::valueIs>>;
};

template <> struct Fields<HostSpec> {
  using X = HostSpec;
  using List = AttributeList<Field<X, Kind::Argument, 2, "hostname", &X::hostname>,
                             Field<X, Kind::Argument, 3, "port", &X::port>,
                             Field<X, Kind::Argument, 4, "acctPort", &X::acctPort>,
                             Field<X, Kind::Argument, 5, "vrf", &X::vrf>,
                             Field<X, Kind::Derived, 6, "hash", &Detail::hashOf>>;
};

template <> struct Fields<HostGroupMember> {
  using X = HostGroupMember;
  using List = AttributeList<Field<X, Kind::Argument, 2, "spec", &X::spec, &Detail::replaceSpec>,
                             Field<X, Kind::Projection, 3, "hostname", &X::hostname>,
                             Field<X, Kind::Projection, 4, "port", &X::port>,
                             Field<X, Kind::Projection, 5, "acctPort", &X::acctPort>,
                             Field<X, Kind::Projection, 6, "vrf", &X::vrf>>;
};

#define AAA_NAMED_SCHEMA(Space, Class, List)                                                       \
  template <> struct Schema<::Space::Class> {                                                      \
    static constexpr std::string_view shortName = #Class;                                          \
    static constexpr std::string_view fullName = #Space "::" #Class;                               \
    using Attributes = List;                                                                       \
  };
#define AAA_VALUE_SCHEMA(Space, Class) AAA_NAMED_SCHEMA(Space, Class, Fields<::Space::Class>::List)
#define AAA_ENUMERATION_SCHEMA(Space, Class) AAA_NAMED_SCHEMA(Space, Class, AttributeList<>)
AAA_VALUES(AAA_VALUE_SCHEMA)
AAA_ENUMERATIONS(AAA_ENUMERATION_SCHEMA)
#undef AAA_ENUMERATION_SCHEMA
#undef AAA_VALUE_SCHEMA
#undef AAA_NAMED_SCHEMA

} // namespace Aaa

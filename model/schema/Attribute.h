// The vocabulary of attribute descriptors. Schema.h makes one descriptor of each row in Tables.h.
#pragma once

#include <Vyx/core/fwd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <type_traits>

namespace Aaa {

enum class Kind {
  // Read-only:
  Constant,   ///< a static accessor
  Derived,    ///< computed by the generic interface; the entity has no accessor
  Label,      ///< the entity's name
  Argument,   ///< fixed by the constructor
  Projection, ///< a field of an Argument
  // One value:
  Scalar,
  Hidden,    ///< a Scalar that is replicated but not reflected, with hand-written operations
  Text,      ///< a string of any length, sent in chunks
  Reference, ///< a counted pointer to an entity that belongs elsewhere
  Child,     ///< at most one owned entity
  // Many values, by key:
  Children,  ///< owned entities
  Map,       ///< plain values
  TextMap,   ///< a Map of strings that are sent in chunks
  Index,     ///< References
  SelfIndex, ///< an Index whose key is read from the referenced entity
  Queue,     ///< plain values in index order
};

/// The base of a descriptor. Depending on its kind a descriptor adds:
///
///   name                      the attribute's name
///   Value                     its type; for children, references and indexes the entity class
///   Collection, Key, Entry    for the keyed kinds
///   get(e), get(e, key)       the read accessor; get(e) of a keyed kind is the whole collection
///   field(e)                  the storage, without counting a read
///   set(e, ...), del(e, ...)  xIs and xDel
///   hook                      the notifiee's member that hears of a change
///   call(target, key...)      target.onX(key...), for any class with such a member
template <class X, Kind K, Vyx::AttributeId Id> struct Attribute {
  using Owner = X;
  static constexpr Kind kind = K;
  static constexpr Vyx::AttributeId id = Id;
};

template <class A, Kind... Kinds>
concept Is = ((A::kind == Kinds) || ...);

template <class A>
concept Keyed =
    Is<A, Kind::Children, Kind::Map, Kind::TextMap, Kind::Index, Kind::SelfIndex, Kind::Queue>;

/// Holds one value that can change.
template <class A>
concept Single = Is<A, Kind::Scalar, Kind::Hidden, Kind::Text, Kind::Reference, Kind::Child>;

/// Can change, and so has a hook and travels on the attribute log.
template <class A>
concept Notifying = Single<A> || Keyed<A>;

template <class A>
concept Owning = Is<A, Kind::Child, Kind::Children>;

template <class A>
concept Indexing = Is<A, Kind::Index, Kind::SelfIndex>;

/// The descriptors of one entity type, in id order.
template <class... A> struct AttributeList {
  template <class Next> using Add = AttributeList<A..., Next>;
  static constexpr std::size_t size = sizeof...(A);

  /// Calls `visit(A{})` for each.
  template <class Visit> static constexpr void forEach(Visit&& visit) { (visit(A{}), ...); }

  /// Calls `visit(A{})` for each until one call answers true.
  template <class Visit> static constexpr bool anyOf(Visit&& visit) { return (visit(A{}) || ...); }

  /// Answers `visit(A{})` for the attribute with that id, found in constant time, or `otherwise()`.
  template <class Visit, class Otherwise>
  static auto withId(Vyx::AttributeId id, Visit&& visit, Otherwise&& otherwise) {
    using Result = decltype(otherwise());
    static constexpr std::array<Result (*)(Visit&), sizeof...(A)> table = {
        [](Visit& each) -> Result { return each(A{}); }...};
    std::size_t const position = static_cast<unsigned>(id) - static_cast<unsigned>(firstId);
    return position < table.size() ? table[position](visit) : otherwise();
  }

  /// 258 for an entity type, 2 for a value type.
  static constexpr Vyx::AttributeId firstId = std::min({258, A::id...});

  static constexpr bool isNumberedInOrder() {
    Vyx::AttributeId expected = firstId;
    return ((A::id == expected++) && ...);
  }
};

} // namespace Aaa

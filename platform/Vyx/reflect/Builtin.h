// The type objects of numbers and strings, and the way from a value to a wrapper and back.
#pragma once

#include <Vyx/reflect/VyxType.h>

namespace Vyx {

/// The full name of a type that belongs to no model. Hidden, and every specialization with it: GCC
/// would otherwise export each one that a library uses, and Clang none.
template <class T> VYX_HIDDEN inline constexpr std::string_view builtinName = {};
template <> inline constexpr std::string_view builtinName<bool> = "bool";
template <> inline constexpr std::string_view builtinName<std::uint8_t> = "U8";
template <> inline constexpr std::string_view builtinName<std::uint16_t> = "U16";
template <> inline constexpr std::string_view builtinName<std::uint32_t> = "U32";
template <> inline constexpr std::string_view builtinName<Seconds> = "Vyx::Seconds";
template <> inline constexpr std::string_view builtinName<String8> = "Vyx::String";
template <> inline constexpr std::string_view builtinName<Name> = "Vyx::Name";

template <class T> struct VYX_API Builtin {
  static_assert(!builtinName<T>.empty(), "this type has no type object");

  static VyxType* _fwkType() { return type_ ? type_ : makeType(); }
  /// What `_fwkType()->genericIf(&value, isConst)` answers, without asking the type object.
  static Ptr<GenericIf> wrap(T const& value, bool isConst);

private:
  [[gnu::cold]] static VyxType* makeType();
  static VyxType* type_;
};

extern template struct Builtin<bool>;
extern template struct Builtin<std::uint8_t>;
extern template struct Builtin<std::uint16_t>;
extern template struct Builtin<std::uint32_t>;
extern template struct Builtin<Seconds>;
extern template struct Builtin<String8>;
extern template struct Builtin<Name>;

/// A class whose type object it names itself.
template <class T>
concept OwnsTypeObject = requires {
  T::_fwkType();
};
/// Numbers and strings, whose type objects `Builtin` makes.
template <class T>
concept BuiltinValue = !OwnsTypeObject<T> && !std::is_enum_v<T>;

/// The type object of any T that has one. An enumeration's is found through `fwkTypeOf(T)`.
template <class T> VyxType* typeOf() {
  if constexpr (OwnsTypeObject<T>)
    return T::_fwkType();
  else if constexpr (std::is_enum_v<T>)
    return fwkTypeOf(T{});
  else
    return Builtin<T>::_fwkType();
}

/// The type object of T in a reference that is taken once and never given back, so that a read
/// of a wrapper counts nothing on the type object, which every thread shares.
template <class T> [[gnu::always_inline]] inline Ptr<VyxType const> const& typeRefOf() {
  union Kept {
    explicit Kept(VyxType const* type) : type(type) {}
    Kept(Kept const&) = delete;
    Kept& operator=(Kept const&) = delete;
    ~Kept() {} // NOLINT(modernize-use-equals-default): a defaulted one would be deleted
    Ptr<VyxType const> type;
  };
  static Kept const kept(typeOf<T>());
  return kept.type;
}

/// A wrapper of a copy of the value.
template <class T> Ptr<GenericIf> wrap(T const& value, bool isConst = false) {
  if constexpr (BuiltinValue<T>)
    return Builtin<T>::wrap(value, isConst);
  else
    return typeOf<T>()->genericIf(static_cast<void const*>(&value), isConst);
}
/// A wrapper of the entity; empty if the pointer is.
template <class X> Ptr<GenericIf> wrap(Ptr<X> const& entity, bool isConst = false) {
  return VyxType::genericIf(static_cast<PtrInterface*>(entity.get()), isConst);
}
template <class X> Ptr<GenericIf> wrap(ValidPtr<X> const& entity, bool isConst = false) {
  return wrap(static_cast<Ptr<X> const&>(entity), isConst);
}

namespace Detail {
/// `unwrap`, always inlined, for the request paths that read an operand each time.
template <class T> [[gnu::always_inline]] inline auto unwrapHere(GenericIf const& wrapper) {
  auto const* const held = static_cast<T const*>(wrapper.voidPtrIs(typeRefOf<T>()));
  if constexpr (std::derived_from<T, PtrInterface>)
    return Ptr<T>(const_cast<T*>(held));
  else
    return *held;
}
} // namespace Detail

/// What a wrapper holds: a copy of the value, or for an entity class a pointer. A wrapper of
/// anything but a T raises the type exception.
template <class T> auto unwrap(GenericIf const& wrapper) { return Detail::unwrapHere<T>(wrapper); }

} // namespace Vyx

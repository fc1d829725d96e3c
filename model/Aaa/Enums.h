// The enumerations. An attribute stores any 32-bit number, since a newer peer may send one.
#pragma once

#include <Aaa/fwd.h>

#include <Vyx/core/TextForm.h>

#include <array>
#include <cstdint>
#include <span>

namespace Aaa {

enum SessionState : std::uint32_t { pending, established };
enum AcctAction : std::uint32_t { none, startStop, stopOnly };
enum HostGroupType : std::uint32_t { unknown, tacacs, radius };

/// The names of an enumeration and of its enumerators, the latter in number order.
template <class E> struct EnumNames;
template <> struct EnumNames<SessionState> {
  static constexpr char const* type = "SessionState";
  static constexpr std::array enumerators = {"pending", "established"};
};
template <> struct EnumNames<AcctAction> {
  static constexpr char const* type = "AcctAction";
  static constexpr std::array enumerators = {"none", "startStop", "stopOnly"};
};
template <> struct EnumNames<HostGroupType> {
  static constexpr char const* type = "HostGroupType";
  static constexpr std::array enumerators = {"unknown", "tacacs", "radius"};
};

template <class E>
concept Enumeration = requires {
  EnumNames<E>::type;
};

/// The enumerator with that number or name. Anything else raises the range exception, whose text
/// is the name of the enumeration.
template <Enumeration E> E enumInstance(std::uint32_t number) {
  if (number >= EnumNames<E>::enumerators.size())
    Vyx::throwRangeException(EnumNames<E>::type);
  return static_cast<E>(number);
}
template <Enumeration E> E enumInstance(Vyx::String8 const& name) {
  auto const& names = EnumNames<E>::enumerators;
  auto const number = std::find(names.begin(), names.end(), name.view()) - names.begin();
  return enumInstance<E>(static_cast<std::uint32_t>(number));
}

#define AAA_ENUMERATION_FUNCTIONS(E)                                                               \
  inline E E##Instance(std::uint32_t number) { return enumInstance<E>(number); }                   \
  inline E E##Instance(Vyx::String8 const& name) { return enumInstance<E>(name); }                 \
  AAA_API Vyx::VyxType* _fwkType_##E();                                                            \
  inline Vyx::VyxType* fwkTypeOf(E) { return _fwkType_##E(); }
AAA_ENUMERATION_FUNCTIONS(SessionState)  // SessionStateInstance, _fwkType_SessionState
AAA_ENUMERATION_FUNCTIONS(AcctAction)    // AcctActionInstance, _fwkType_AcctAction
AAA_ENUMERATION_FUNCTIONS(HostGroupType) // HostGroupTypeInstance, _fwkType_HostGroupType
#undef AAA_ENUMERATION_FUNCTIONS

/// The enumerator's name; for a number outside the set, for instance, "AcctAction(5)".
template <Enumeration E> Vyx::String8 stringValue(E value) {
  if (value < EnumNames<E>::enumerators.size())
    return EnumNames<E>::enumerators[value];
  return Vyx::format("%s(%d)", EnumNames<E>::type, static_cast<int>(value));
}

/// The name in single quotes.
template <Enumeration E> Vyx::String8 valueToStrep(E const& value) {
  return Vyx::valueToStrep(stringValue(value));
}

template <Enumeration E>
E sequenceToValue(Vyx::String8::IteratorConst& it, Vyx::String8::IteratorConst const& end, E*) {
  return enumInstance<E>(Vyx::sequenceToValue(it, end, static_cast<Vyx::String8*>(nullptr)));
}

/// Writes the bare name.
template <Enumeration E> std::ostream& operator<<(std::ostream& stream, E const& value) {
  return stream << stringValue(value);
}

} // namespace Aaa

// The values that wrap one number or one string.
//
// Like every value type they have a text form, which `valueToStrep` and the stream operator write
// and the constructor from a range of text reads, and a form on the attribute log.
#pragma once

#include <Aaa/fwd.h>

#include <Vyx/attrlog/Out.h>
#include <Vyx/core/TextForm.h>

#include <compare>
#include <cstdint>

namespace Aaa {

using TextPosition = Vyx::String8::IteratorConst;

/// The base of a value `X` that wraps one `T`.
template <class X, class T> class Wrapped {
public:
  Wrapped() = default;
  explicit Wrapped(T value) : value_(std::move(value)) {}

  T value() const { return value_; }

  friend bool operator==(X const& a, X const& b) { return a.value_ == b.value_; }

private:
  T value_{};
};

template <class X, class T> Vyx::String8 valueToStrep(Wrapped<X, T> const& value) {
  return Vyx::valueToStrep(value.value());
}
template <class X, class T>
std::ostream& operator<<(std::ostream& stream, Wrapped<X, T> const& value) {
  return stream << valueToStrep(value);
}
template <class X, class T>
OutPtr const& operator<<(OutPtr const& out, Wrapped<X, T> const& value) {
  return out << value.value();
}

/// An ordered 32-bit number that can be the key of a collection.
template <class X> class Number : public Wrapped<X, std::uint32_t> {
public:
  using Wrapped<X, std::uint32_t>::Wrapped;
  Number(Vyx::NboAttrLog::In* in, Vyx::StreamBogon) : Number(in->nextU32()) {}

  std::uint32_t hash() const { return this->value(); }

  friend std::strong_ordering operator<=>(X const& a, X const& b) {
    return a.value() <=> b.value();
  }
};

/// A number whose text may be signed: -1 reads as 4294967295.
template <class X> class Id : public Number<X> {
public:
  using Number<X>::Number;
  Id(TextPosition& it, TextPosition const& end)
      : Number<X>(Vyx::readField("value", [&] {
          return static_cast<std::uint32_t>(Vyx::sequenceToInteger(it, end, INT32_MIN, UINT32_MAX));
        })) {}
};

/// The name of a method.
template <class X> class MethodName : public Wrapped<X, Vyx::String8> {
public:
  using Wrapped<X, Vyx::String8>::Wrapped;
  MethodName(TextPosition& it, TextPosition const& end)
      : MethodName(Vyx::readField<Vyx::String8>("value", it, end)) {}
  MethodName(Vyx::NboAttrLog::In* in, Vyx::StreamBogon) : MethodName(in->nextString()) {}
};

class AAA_API UserId : public Id<UserId> {
public:
  using Id::Id;
  AAA_VALUE_MEMBERS;
};

class AAA_API SessionId : public Id<SessionId> {
public:
  using Id::Id;
  AAA_VALUE_MEMBERS;
};

/// A position in a method list. One above `max` raises the range exception, except when it is
/// read from an attribute log.
class AAA_API MethodIndex : public Number<MethodIndex> {
public:
  static constexpr std::uint32_t min = 0;
  static constexpr std::uint32_t max = 8;

  MethodIndex() = default;
  explicit MethodIndex(std::uint32_t value);
  MethodIndex(TextPosition& it, TextPosition const& end);
  MethodIndex(Vyx::NboAttrLog::In* in, Vyx::StreamBogon bogon) : Number(in, bogon) {}
  AAA_VALUE_MEMBERS;

  void valueIs(std::uint32_t value);
};

class AAA_API AuthenMethod : public MethodName<AuthenMethod> {
public:
  using MethodName::MethodName;
  AAA_VALUE_MEMBERS;
};

class AAA_API AuthzMethod : public MethodName<AuthzMethod> {
public:
  using MethodName::MethodName;
  AAA_VALUE_MEMBERS;
};

class AAA_API AcctMethod : public MethodName<AcctMethod> {
public:
  using MethodName::MethodName;
  AAA_VALUE_MEMBERS;
};

} // namespace Aaa

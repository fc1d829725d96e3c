/*
 * Wraps a string as a value that can be compared, hashed, printed and sent over an attribute log.
 * The constructors that take input lead to a single length check, so a name that is parsed or read
 * from the log is bounded like one built in code.
 */
#pragma once

#include <Vyx/attrlog/Out.h>
#include <Vyx/core/String8.h>
#include <Vyx/reflect/Builtin.h>

#include <compare>
#include <cstring>
#include <iosfwd>

#define OZM_API __attribute__((visibility("default")))

namespace L3 {

/// The name of a VRF. More than 100 bytes raise the range exception.
class OZM_API VrfName {
public:
  static constexpr std::size_t maxBytes = 100;

  VrfName() = default;
  explicit VrfName(Vyx::String8 name);
  VrfName(Vyx::String8::IteratorConst& it, Vyx::String8::IteratorConst const& end);
  VrfName(Vyx::NboAttrLog::In* in, Vyx::StreamBogon) : VrfName(in->nextString()) {}

  static Vyx::VyxType* _fwkType();
  Vyx::VyxType* fwkType() const { return _fwkType(); }

  Vyx::String8 const& value() const { return value_; }
  std::uint32_t hash() const { return value_.hash(); }

  bool operator==(VrfName const&) const = default;
  /// Looks no further than the first NUL.
  std::weak_ordering operator<=>(VrfName const& other) const {
    // "a\0b" and "a\0c" come out equivalent here, hence the weak ordering; operator== leaves the
    // question to String8.
    return std::strcmp(value_.c_str(), other.value_.c_str()) <=> 0;
  }

private:
  Vyx::String8 value_;
};

OZM_API Vyx::String8 valueToStrep(VrfName const& name);
OZM_API std::ostream& operator<<(std::ostream& stream, VrfName const& name);

// Sends the bare string, which the constructor from In takes back with nextString.
inline Vyx::Ptr<Vyx::NboAttrLog::Out> const& operator<<(Vyx::Ptr<Vyx::NboAttrLog::Out> const& out,
                                                        VrfName const& name) {
  return out << name.value();
}

} // namespace L3

template <> inline constexpr std::string_view Vyx::builtinName<L3::VrfName> = "L3::VrfName";

#pragma once

#include <Aaa/Values.h>

#include <Ozm/VrfName.h>

namespace Aaa {

/// The address of a server, ordered field by field. Its text form is
///
///   Value('Aaa::HostSpec', ** {'hostname': 'h', 'port': 49, 'acctPort': 0, 'vrf': 'mgmt'})
///
/// When it is read, fields may be missing, repeated or in any order.
class AAA_API HostSpec {
public:
  HostSpec() = default;
  HostSpec(Vyx::String8 hostname, std::uint16_t port, std::uint16_t acctPort, L3::VrfName vrf)
      : hostname_(std::move(hostname)), port_(port), acctPort_(acctPort), vrf_(std::move(vrf)) {}
  HostSpec(TextPosition& it, TextPosition const& end);
  HostSpec(Vyx::NboAttrLog::In* in, Vyx::StreamBogon);
  AAA_VALUE_MEMBERS;

  Vyx::String8 hostname() const { return hostname_; }
  std::uint16_t port() const { return port_; }
  std::uint16_t acctPort() const { return acctPort_; }
  L3::VrfName vrf() const { return vrf_; }

  bool operator==(HostSpec const&) const = default;
  std::weak_ordering operator<=>(HostSpec const&) const = default;

private:
  void readPair(TextPosition& it, TextPosition const& end);

  Vyx::String8 hostname_;
  std::uint16_t port_ = 0;
  std::uint16_t acctPort_ = 0;
  L3::VrfName vrf_;
};

AAA_API Vyx::String8 valueToStrep(HostSpec const& spec);
AAA_API std::ostream& operator<<(std::ostream& stream, HostSpec const& spec);
AAA_API OutPtr const& operator<<(OutPtr const& out, HostSpec const& spec);

/// A server in a group. Its text form and its form on the log are those of its address.
class AAA_API HostGroupMember {
public:
  HostGroupMember() = default;
  explicit HostGroupMember(HostSpec spec) : spec_(std::move(spec)) {}
  HostGroupMember(TextPosition& it, TextPosition const& end);
  HostGroupMember(Vyx::NboAttrLog::In* in, Vyx::StreamBogon bogon) : spec_(in, bogon) {}
  AAA_VALUE_MEMBERS;

  HostSpec spec() const { return spec_; }
  Vyx::String8 hostname() const { return spec_.hostname(); }
  std::uint16_t port() const { return spec_.port(); }
  std::uint16_t acctPort() const { return spec_.acctPort(); }
  L3::VrfName vrf() const { return spec_.vrf(); }

  bool operator==(HostGroupMember const&) const = default;

private:
  HostSpec spec_;
};

inline Vyx::String8 valueToStrep(HostGroupMember const& member) {
  return valueToStrep(member.spec());
}
inline std::ostream& operator<<(std::ostream& stream, HostGroupMember const& member) {
  return stream << member.spec();
}
inline OutPtr const& operator<<(OutPtr const& out, HostGroupMember const& member) {
  return out << member.spec();
}

} // namespace Aaa

#pragma once

#include <Aaa/Entity.h>
#include <Aaa/HostSpec.h>
#include <AaaPlugin/Timeout.h>

namespace AaaPlugin {

/// The settings of one server. Its address never changes, and its entity name is empty.
class AAA_API Host : public Vyx::Entity {
public:
  explicit Host(Aaa::HostSpec const& spec) : spec_(spec) {}
  AAA_ENTITY_MEMBERS(Host);

  Aaa::HostSpec spec() const { return read(spec_); }
  Vyx::String8 hostname() const { return read(spec_).hostname(); }
  std::uint16_t port() const { return read(spec_).port(); }
  L3::VrfName vrf() const { return read(spec_).vrf(); }
  std::uint16_t acctPort() const { return read(spec_).acctPort(); }

  std::uint32_t index() const { return read(index_); }
  virtual void indexIs(std::uint32_t index);

  /// The secret shared with this server; it counts only with `useKey`.
  Vyx::String8 key() const { return read(key_); }
  virtual void keyIs(Vyx::String8 key);
  bool useKey() const { return read(useKey_); }
  virtual void useKeyIs(bool use);

  /// Counts only with `useTimeout`.
  Timeout timeout() const { return read(timeout_); }
  virtual void timeoutIs(Timeout const& timeout);
  bool useTimeout() const { return read(useTimeout_); }
  virtual void useTimeoutIs(bool use);

private:
  Aaa::HostSpec spec_;
  std::uint32_t index_ = 0;
  Vyx::String8 key_;
  bool useKey_ = false;
  Timeout timeout_;
  bool useTimeout_ = false;
};

class Host::NotifieeConst : public Vyx::NotifieeConstOf<Host> {
public:
  virtual void onIndex() {}
  virtual void onKey() {}
  virtual void onUseKey() {}
  virtual void onTimeout() {}
  virtual void onUseTimeout() {}
};

} // namespace AaaPlugin

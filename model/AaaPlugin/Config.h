#pragma once

#include <Aaa/Entity.h>
#include <AaaPlugin/Timeout.h>

#include <Ozm/VrfName.h>

namespace AaaPlugin {

/// The settings that hold for all servers of a plug-in.
class AAA_API Config : public Vyx::Entity {
public:
  explicit Config(Vyx::Name name) : Entity(std::move(name)) {}
  AAA_ENTITY_MEMBERS(Config);

  /// The secret shared with the servers.
  Vyx::String8 key() const { return read(key_); }
  virtual void keyIs(Vyx::String8 key);

  /// The source interface in each VRF. The operations reach one another through the virtual table.
  using SrcIntfNameMap = Aaa::ValueMap<L3::VrfName, Vyx::String8>;
  using VyxSrcIntfName = SrcIntfNameMap::Entry;
  SrcIntfNameMap const& srcIntfName() const { return read(srcIntfName_); }
  Vyx::String8 srcIntfName(L3::VrfName const& vrf) const;
  virtual Vyx::String8 srcIntfNameDel(L3::VrfName vrf);
  virtual Vyx::String8 srcIntfNameDel(SrcIntfNameMap::Iterator& it);
  virtual void srcIntfNameNotify(L3::VrfName vrf);
  virtual void srcIntfNameIs(L3::VrfName vrf, Vyx::String8 name);
  void srcIntfNameDelAll();
  Vyx::Ptr<VyxSrcIntfName> newSrcIntfName(L3::VrfName vrf, Vyx::String8 name);

  static constexpr double defaultTimeout() { return Timeout::defaultValue; }
  Timeout timeout() const { return read(timeout_); }
  virtual void timeoutIs(Timeout const& timeout);

private:
  Vyx::String8 key_;
  SrcIntfNameMap srcIntfName_;
  Timeout timeout_;
};

class Config::NotifieeConst : public Vyx::NotifieeConstOf<Config> {
public:
  virtual void onKey() {}
  virtual void onSrcIntfName(L3::VrfName) {}
  virtual void onSrcIntfNamevyxImmediate() {}
  virtual void onSrcIntfName() {}
  virtual void onTimeout() {}
};

AAA_API Vyx::Ptr<Config> configFactory(Vyx::Name name);

} // namespace AaaPlugin

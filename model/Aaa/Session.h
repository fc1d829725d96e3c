#pragma once

#include <Aaa/Account.h>
#include <Aaa/Enums.h>
#include <Aaa/SessionProperty.h>

namespace Aaa {

/// One login. Made by `Status::sessionIs`; its entity name is empty.
///
/// `timeLimit`, `idleTimeout` and `privilegeLevel` are derived from the property that is named like
/// `authenMethod`, and are read through the generic interface.
class AAA_API Session : public Vyx::Entity, public Vyx::HashMember {
public:
  explicit Session(SessionId id) : id_(id) {}
  AAA_ENTITY_MEMBERS(Session);

  SessionId id() const { return read(id_); }
  SessionId fwkKey() const { return id_; }

  /// Keeps the account alive, whether or not a status holds it. Compared by identity.
  Vyx::Ptr<Account> account() const { return read(account_); }
  void accountIs(Vyx::Ptr<Account> const& account);

  double startTimeInUtc() const { return read(startTimeInUtc_); }
  void startTimeInUtcIs(double const& time);
  double startTime() const { return read(startTime_); }
  void startTimeIs(double const& time);
  SessionState state() const { return read(state_); }
  void stateIs(SessionState state);
  Vyx::String8 authenMethod() const { return read(authenMethod_); }
  void authenMethodIs(Vyx::String8 method);
  /// Setting it does not touch `Status::pidToSession`.
  std::uint32_t sessionPid() const { return read(sessionPid_); }
  void sessionPidIs(std::uint32_t pid);
  Vyx::String8 service() const { return read(service_); }
  void serviceIs(Vyx::String8 service);
  Vyx::String8 tty() const { return read(tty_); }
  void ttyIs(Vyx::String8 tty);
  Vyx::String8 remoteHost() const { return read(remoteHost_); }
  void remoteHostIs(Vyx::String8 host);
  Vyx::String8 remoteUser() const { return read(remoteUser_); }
  void remoteUserIs(Vyx::String8 user);

  Children<SessionProperty> const& property() const { return read(property_); }
  Vyx::Ptr<SessionProperty> property(Vyx::Name const& name) const;
  Vyx::ValidPtr<SessionProperty> propertyIs(Vyx::Name name);
  Vyx::Ptr<SessionProperty> propertyDel(Vyx::Name name);
  Vyx::Ptr<SessionProperty> propertyDel(Children<SessionProperty>::Iterator& it);
  void propertyDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<SessionProperty> newProperty(Vyx::Name name);
  void propertyNotify(Vyx::Name name);

  std::uint32_t execAcctTaskId() const { return read(execAcctTaskId_); }
  void execAcctTaskIdIs(std::uint32_t id);

private:
  SessionId id_;
  Vyx::Ptr<Account> account_;
  double startTimeInUtc_ = 0;
  double startTime_ = 0;
  SessionState state_ = pending;
  Vyx::String8 authenMethod_;
  std::uint32_t sessionPid_ = 0;
  Vyx::String8 service_;
  Vyx::String8 tty_;
  Vyx::String8 remoteHost_;
  Vyx::String8 remoteUser_;
  Children<SessionProperty> property_;
  std::uint32_t execAcctTaskId_ = 0;
};

class Session::NotifieeConst : public Vyx::NotifieeConstOf<Session> {
public:
  virtual void onAccount() {}
  virtual void onStartTimeInUtc() {}
  virtual void onStartTime() {}
  virtual void onState() {}
  virtual void onAuthenMethod() {}
  virtual void onSessionPid() {}
  virtual void onService() {}
  virtual void onTty() {}
  virtual void onRemoteHost() {}
  virtual void onRemoteUser() {}
  virtual void onProperty(Vyx::Name) {}
  virtual void onPropertyvyxImmediate() {}
  virtual void onProperty() {}
  virtual void onExecAcctTaskId() {}
};

} // namespace Aaa

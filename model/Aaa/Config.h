#pragma once

#include <Aaa/AcctMethodList.h>
#include <Aaa/AuthenMethodList.h>
#include <Aaa/AuthzMethodList.h>
#include <Aaa/HostGroup.h>

namespace Aaa {

/// The root of the AAA configuration.
///
/// `userPrompt` and `passwordPrompt`, each the configured prompt or else the default, are read
/// through the generic interface.
class AAA_API Config : public Vyx::Entity {
public:
  explicit Config(Vyx::Name name) : Entity(std::move(name)) {}
  AAA_ENTITY_MEMBERS(Config);

  static Vyx::String8 userPromptDefault() { return "Username: "; }
  Vyx::String8 userPromptConfigured() const { return read(userPromptConfigured_); }
  void userPromptConfiguredIs(Vyx::String8 prompt);

  static Vyx::String8 passwordPromptDefault() { return "Password: "; }
  Vyx::String8 passwordPromptConfigured() const { return read(passwordPromptConfigured_); }
  void passwordPromptConfiguredIs(Vyx::String8 prompt);

  bool loggingOnSuccess() const { return read(loggingOnSuccess_); }
  void loggingOnSuccessIs(bool log);
  bool loggingOnFailure() const { return read(loggingOnFailure_); }
  void loggingOnFailureIs(bool log);

  Vyx::Ptr<AuthenMethodList> defaultLoginMethodList() const;
  Vyx::ValidPtr<AuthenMethodList> defaultLoginMethodListIs(Vyx::Name name);
  Vyx::Ptr<AuthenMethodList> defaultLoginMethodListDel();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<AuthenMethodList> newDefaultLoginMethodList(Vyx::Name name);

  Children<AuthenMethodList> const& loginMethodList() const { return read(loginMethodList_); }
  Vyx::Ptr<AuthenMethodList> loginMethodList(Vyx::Name const& name) const;
  Vyx::ValidPtr<AuthenMethodList> loginMethodListIs(Vyx::Name name);
  Vyx::Ptr<AuthenMethodList> loginMethodListDel(Vyx::Name name);
  Vyx::Ptr<AuthenMethodList> loginMethodListDel(Children<AuthenMethodList>::Iterator& it);
  void loginMethodListDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<AuthenMethodList> newLoginMethodList(Vyx::Name name);
  void loginMethodListNotify(Vyx::Name name);

  Vyx::Ptr<AuthenMethodList> defaultEnableMethodList() const;
  Vyx::ValidPtr<AuthenMethodList> defaultEnableMethodListIs(Vyx::Name name);
  Vyx::Ptr<AuthenMethodList> defaultEnableMethodListDel();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<AuthenMethodList> newDefaultEnableMethodList(Vyx::Name name);

  Vyx::Ptr<AuthenMethodList> defaultDot1xMethodList() const;
  Vyx::ValidPtr<AuthenMethodList> defaultDot1xMethodListIs(Vyx::Name name);
  Vyx::Ptr<AuthenMethodList> defaultDot1xMethodListDel();
  Vyx::Ptr<AuthenMethodList> newDefaultDot1xMethodList(Vyx::Name name);

  Children<AuthzMethodList> const& authzMethod() const { return read(authzMethod_); }
  Vyx::Ptr<AuthzMethodList> authzMethod(Vyx::Name const& name) const;
  Vyx::ValidPtr<AuthzMethodList> authzMethodIs(Vyx::Name name);
  Vyx::Ptr<AuthzMethodList> authzMethodDel(Vyx::Name name);
  Vyx::Ptr<AuthzMethodList> authzMethodDel(Children<AuthzMethodList>::Iterator& it);
  void authzMethodDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<AuthzMethodList> newAuthzMethod(Vyx::Name name);
  void authzMethodNotify(Vyx::Name name);

  static constexpr bool suppressConfigCommandAuthzDefault() { return false; }
  bool suppressConfigCommandAuthz() const { return read(suppressConfigCommandAuthz_); }
  void suppressConfigCommandAuthzIs(bool suppress);

  Children<AcctMethodList> const& acctMethod() const { return read(acctMethod_); }
  Vyx::Ptr<AcctMethodList> acctMethod(Vyx::Name const& name) const;
  Vyx::ValidPtr<AcctMethodList> acctMethodIs(Vyx::Name name);
  Vyx::Ptr<AcctMethodList> acctMethodDel(Vyx::Name name);
  Vyx::Ptr<AcctMethodList> acctMethodDel(Children<AcctMethodList>::Iterator& it);
  void acctMethodDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<AcctMethodList> newAcctMethod(Vyx::Name name);
  void acctMethodNotify(Vyx::Name name);

  static Vyx::String8 shellDefault() { return "/usr/bin/Moxtel"; }
  Vyx::String8 shell() const { return read(shell_); }
  void shellIs(Vyx::String8 shell);

  Children<HostGroup> const& hostgroup() const { return read(hostgroup_); }
  Vyx::Ptr<HostGroup> hostgroup(Vyx::Name const& name) const;
  Vyx::ValidPtr<HostGroup> hostgroupIs(Vyx::Name name);
  Vyx::Ptr<HostGroup> hostgroupDel(Vyx::Name name);
  Vyx::Ptr<HostGroup> hostgroupDel(Children<HostGroup>::Iterator& it);
  void hostgroupDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<HostGroup> newHostgroup(Vyx::Name name);
  void hostgroupNotify(Vyx::Name name);

  static constexpr bool consoleAuthzDefault() { return false; }
  bool consoleAuthz() const { return read(consoleAuthz_); }
  void consoleAuthzIs(bool authorize);

  static constexpr std::uint32_t dscpValueDefault() { return 0; }
  std::uint32_t dscpValue() const { return read(dscpValue_); }
  /// A value above 63 raises the range exception.
  void dscpValueIs(std::uint32_t value);

private:
  Vyx::String8 userPromptConfigured_;
  Vyx::String8 passwordPromptConfigured_;
  bool loggingOnSuccess_ = false;
  bool loggingOnFailure_ = false;
  Vyx::SingleChild<AuthenMethodList> defaultLoginMethodList_;
  Children<AuthenMethodList> loginMethodList_;
  Vyx::SingleChild<AuthenMethodList> defaultEnableMethodList_;
  Vyx::SingleChild<AuthenMethodList> defaultDot1xMethodList_;
  Children<AuthzMethodList> authzMethod_;
  bool suppressConfigCommandAuthz_ = suppressConfigCommandAuthzDefault();
  Children<AcctMethodList> acctMethod_;
  Vyx::String8 shell_ = shellDefault();
  Children<HostGroup> hostgroup_;
  bool consoleAuthz_ = consoleAuthzDefault();
  std::uint32_t dscpValue_ = dscpValueDefault();
};

class Config::NotifieeConst : public Vyx::NotifieeConstOf<Config> {
public:
  virtual void onUserPromptConfigured() {}
  virtual void onPasswordPromptConfigured() {}
  virtual void onLoggingOnSuccess() {}
  virtual void onLoggingOnFailure() {}
  virtual void onDefaultLoginMethodList() {}
  virtual void onLoginMethodList(Vyx::Name) {}
  virtual void onLoginMethodListvyxImmediate() {}
  virtual void onLoginMethodList() {}
  virtual void onDefaultEnableMethodList() {}
  virtual void onDefaultDot1xMethodList() {}
  virtual void onAuthzMethod(Vyx::Name) {}
  virtual void onAuthzMethodvyxImmediate() {}
  virtual void onAuthzMethod() {}
  virtual void onSuppressConfigCommandAuthz() {}
  virtual void onAcctMethod(Vyx::Name) {}
  virtual void onAcctMethodvyxImmediate() {}
  virtual void onAcctMethod() {}
  virtual void onShell() {}
  virtual void onHostgroup(Vyx::Name) {}
  virtual void onHostgroupvyxImmediate() {}
  virtual void onHostgroup() {}
  virtual void onConsoleAuthz() {}
  virtual void onDscpValue() {}
};

AAA_API Vyx::Ptr<Config> configFactory(Vyx::Name name);

} // namespace Aaa

#pragma once

#include <Aaa/Entity.h>
#include <Aaa/Enums.h>
#include <Aaa/Values.h>

namespace Aaa {

/// What is accounted and by which methods, by default and on the console.
class AAA_API AcctMethodList : public NamedChild {
public:
  explicit AcctMethodList(Vyx::Name name) : NamedChild(std::move(name)) {}
  AAA_ENTITY_MEMBERS(AcctMethodList);

  using MethodMap = ValueMap<MethodIndex, AcctMethod>;
  using VyxDefaultMethod = MethodMap::Entry;
  using VyxConsoleMethod = MethodMap::Entry;

  Vyx::Name label() const { return read(storedName()); }

  AcctAction defaultAction() const { return read(defaultAction_); }
  void defaultActionIs(AcctAction action);

  MethodMap const& defaultMethod() const { return read(defaultMethod_); }
  AcctMethod defaultMethod(MethodIndex const& index) const;
  void defaultMethodIs(MethodIndex index, AcctMethod method);
  AcctMethod defaultMethodDel(MethodIndex index);
  AcctMethod defaultMethodDel(MethodMap::Iterator& it);
  void defaultMethodDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<VyxDefaultMethod> newDefaultMethod(MethodIndex index, AcctMethod method);
  void defaultMethodNotify(MethodIndex index);

  bool consoleUseOwnMethod() const { return read(consoleUseOwnMethod_); }
  void consoleUseOwnMethodIs(bool use);
  AcctAction consoleAction() const { return read(consoleAction_); }
  void consoleActionIs(AcctAction action);

  MethodMap const& consoleMethod() const { return read(consoleMethod_); }
  AcctMethod consoleMethod(MethodIndex const& index) const;
  void consoleMethodIs(MethodIndex index, AcctMethod method);
  AcctMethod consoleMethodDel(MethodIndex index);
  AcctMethod consoleMethodDel(MethodMap::Iterator& it);
  void consoleMethodDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<VyxConsoleMethod> newConsoleMethod(MethodIndex index, AcctMethod method);
  void consoleMethodNotify(MethodIndex index);

private:
  AcctAction defaultAction_ = none;
  MethodMap defaultMethod_;
  bool consoleUseOwnMethod_ = false;
  AcctAction consoleAction_ = none;
  MethodMap consoleMethod_;
};

class AcctMethodList::NotifieeConst : public Vyx::NotifieeConstOf<AcctMethodList> {
public:
  virtual void onDefaultAction() {}
  virtual void onDefaultMethod(MethodIndex) {}
  virtual void onDefaultMethodvyxImmediate() {}
  virtual void onDefaultMethod() {}
  virtual void onConsoleUseOwnMethod() {}
  virtual void onConsoleAction() {}
  virtual void onConsoleMethod(MethodIndex) {}
  virtual void onConsoleMethodvyxImmediate() {}
  virtual void onConsoleMethod() {}
};

AAA_API Vyx::Ptr<AcctMethodList> acctMethodListFactory(Vyx::Name name);

} // namespace Aaa

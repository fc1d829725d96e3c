#pragma once

#include <Aaa/Entity.h>
#include <Aaa/Values.h>

namespace Aaa {

/// Authentication methods by position. Positions may be left out.
class AAA_API AuthenMethodList : public NamedChild {
public:
  explicit AuthenMethodList(Vyx::Name name) : NamedChild(std::move(name)) {}
  AAA_ENTITY_MEMBERS(AuthenMethodList);

  Vyx::Name label() const { return read(storedName()); }

  using MethodMap = ValueMap<MethodIndex, AuthenMethod>;
  using VyxMethod = MethodMap::Entry;
  MethodMap const& method() const { return read(method_); }
  AuthenMethod method(MethodIndex const& index) const;
  void methodIs(MethodIndex index, AuthenMethod method);
  AuthenMethod methodDel(MethodIndex index);
  AuthenMethod methodDel(MethodMap::Iterator& it);
  void methodDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<VyxMethod> newMethod(MethodIndex index, AuthenMethod method);
  void methodNotify(MethodIndex index);

private:
  MethodMap method_;
};

class AuthenMethodList::NotifieeConst : public Vyx::NotifieeConstOf<AuthenMethodList> {
public:
  virtual void onMethod(MethodIndex) {}
  virtual void onMethodvyxImmediate() {}
  virtual void onMethod() {}
};

AAA_API Vyx::Ptr<AuthenMethodList> authenMethodListFactory(Vyx::Name name);

} // namespace Aaa

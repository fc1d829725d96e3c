#pragma once

#include <Aaa/Entity.h>
#include <Aaa/Values.h>

namespace Aaa {

/// Authorization methods by position. Positions may be left out.
class AAA_API AuthzMethodList : public NamedChild {
public:
  explicit AuthzMethodList(Vyx::Name name) : NamedChild(std::move(name)) {}
  AAA_ENTITY_MEMBERS(AuthzMethodList);

  using MethodMap = ValueMap<MethodIndex, AuthzMethod>;
  using VyxMethod = MethodMap::Entry;
  MethodMap const& method() const { return read(method_); }
  AuthzMethod method(MethodIndex const& index) const;
  void methodIs(MethodIndex index, AuthzMethod method);
  AuthzMethod methodDel(MethodIndex index);
  AuthzMethod methodDel(MethodMap::Iterator& it);
  void methodDelAll();
  /// For building a tree that no link carries yet. It inserts without notifying: a link hears of
  /// the member at its `…Notify` alone, and never of what was put into it before.
  Vyx::Ptr<VyxMethod> newMethod(MethodIndex index, AuthzMethod method);
  void methodNotify(MethodIndex index);

private:
  MethodMap method_;
};

class AuthzMethodList::NotifieeConst : public Vyx::NotifieeConstOf<AuthzMethodList> {
public:
  virtual void onMethod(MethodIndex) {}
  virtual void onMethodvyxImmediate() {}
  virtual void onMethod() {}
};

AAA_API Vyx::Ptr<AuthzMethodList> authzMethodListFactory(Vyx::Name name);

} // namespace Aaa

/*
 * Models one user as an entity whose name and id come from the constructor and have no setter,
 * while the authentication method can be replaced later and has a notification hook.
 */
#pragma once

#include <Aaa/Entity.h>
#include <Aaa/Values.h>

namespace Aaa {

/// A user who has logged in. Made by `Status::accountIs`.
class AAA_API Account : public NamedChild {
public:
  Account(Vyx::Name userName, UserId id) : NamedChild(std::move(userName)), id_(id) {}
  AAA_ENTITY_MEMBERS(Account);

  // The same string is the collection key.
  Vyx::Name userName() const { return read(storedName()); }
  UserId id() const { return read(id_); }

  Vyx::String8 authenMethod() const { return read(authenMethod_); }
  void authenMethodIs(Vyx::String8 method);

private:
  UserId id_;
  Vyx::String8 authenMethod_;
};

class Account::NotifieeConst : public Vyx::NotifieeConstOf<Account> {
public:
  virtual void onAuthenMethod() {}
};

} // namespace Aaa

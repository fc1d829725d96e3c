// What the mutators refuse. Each check runs before anything changes.
#pragma once

#include "model/schema/Schema.h"

namespace Aaa::Operations {

/// Most attributes take any value of their type.
template <class A> void constrain(A, Held<A> const&) {}

inline void constrain(Schema<Config>::DscpValue, std::uint32_t value) {
  if (value > 63)
    Vyx::throwRangeException("Config::dscpValue < 0 or > 63 not allowed");
}

inline void constrain(Schema<Status>::Userid, Vyx::Ptr<Account> const& account) {
  if (!account)
    Vyx::throwRangeException(
        "null _userid parameter to mutator for Aaa::Status::userid not allowed\"");
}

/// A find-or-create must not hand out a child that was made from other arguments.
inline void requireSameArgument(Account const& account, UserId id) {
  if (account.id() == id)
    return;
  Vyx::String8 const text = Vyx::concat(
      {"Reinstantiating the entity with name ", Vyx::valueToStrep(account.name()).view(),
       " where constructor parameter attribute _id has a different value of ",
       valueToStrep(id).view(), " than the current value of ", valueToStrep(account.id()).view(),
       " not allowed"});
  Vyx::throwNameInUseException(text.view());
}

} // namespace Aaa::Operations

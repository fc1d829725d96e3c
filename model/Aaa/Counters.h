/*
 * Keeps tallies as 32-bit attributes that are replaced, not incremented: counting an event means
 * reading the total and passing the sum to the setter, so authnFailIs(authnFail() + 1) turns 4
 * into 5. Each attribute pairs its field with an accessor, a setter and a hook in NotifieeConst,
 * and a new one needs all of them.
 */
#pragma once

#include <Aaa/Entity.h>

namespace Aaa {

/// The outcomes of authentication, authorization and accounting. Only the setters change them.
class AAA_API Counters : public Vyx::Entity {
public:
  Counters() = default;
  AAA_ENTITY_MEMBERS(Counters);

  std::uint32_t authnSuccess() const { return read(authnSuccess_); }
  // Takes the new total, not a step. A sum computed in 32 bits wraps: 4294967295 + 1 gives 0.
  void authnSuccessIs(std::uint32_t count);
  std::uint32_t authnFail() const { return read(authnFail_); }
  void authnFailIs(std::uint32_t count);
  std::uint32_t authnUnavailable() const { return read(authnUnavailable_); }
  void authnUnavailableIs(std::uint32_t count);

  std::uint32_t authzAllowed() const { return read(authzAllowed_); }
  void authzAllowedIs(std::uint32_t count);
  std::uint32_t authzDenied() const { return read(authzDenied_); }
  void authzDeniedIs(std::uint32_t count);
  std::uint32_t authzUnavailable() const { return read(authzUnavailable_); }
  void authzUnavailableIs(std::uint32_t count);

  std::uint32_t acctSuccess() const { return read(acctSuccess_); }
  void acctSuccessIs(std::uint32_t count);
  std::uint32_t acctError() const { return read(acctError_); }
  void acctErrorIs(std::uint32_t count);
  std::uint32_t numPendingAcctRequests() const { return read(numPendingAcctRequests_); }
  void numPendingAcctRequestsIs(std::uint32_t count);

  double lastClearTime() const { return read(lastClearTime_); }
  void lastClearTimeIs(double const& time);

private:
  // The constructor is defaulted, so these initializers alone give a new object its zeros.
  std::uint32_t authnSuccess_ = 0;
  std::uint32_t authnFail_ = 0;
  std::uint32_t authnUnavailable_ = 0;
  std::uint32_t authzAllowed_ = 0;
  std::uint32_t authzDenied_ = 0;
  std::uint32_t authzUnavailable_ = 0;
  std::uint32_t acctSuccess_ = 0;
  std::uint32_t acctError_ = 0;
  std::uint32_t numPendingAcctRequests_ = 0;
  double lastClearTime_ = 0;
};

// The hooks carry no value, so an override has to read the accessor for the new count. Empty
// bodies let a notifiee override just those it needs.
class Counters::NotifieeConst : public Vyx::NotifieeConstOf<Counters> {
public:
  virtual void onAuthnSuccess() {}
  virtual void onAuthnFail() {}
  virtual void onAuthnUnavailable() {}
  virtual void onAuthzAllowed() {}
  virtual void onAuthzDenied() {}
  virtual void onAuthzUnavailable() {}
  virtual void onAcctSuccess() {}
  virtual void onAcctError() {}
  virtual void onNumPendingAcctRequests() {}
  virtual void onLastClearTime() {}
};

AAA_API Vyx::Ptr<Counters> countersFactory();

} // namespace Aaa

#include "genericif/Derived.h"

#include <cstdlib>

namespace Aaa {
namespace {

Vyx::String8 orDefault(Vyx::String8 const& configured, Vyx::String8 (*fallback)()) {
  return configured.empty() ? fallback() : configured;
}

// Made once, so that a read allocates no key, and never destroyed, so that a late one finds them.
Vyx::String8 const& timeLimitKey = *new Vyx::String8("timeout");
Vyx::String8 const& idleTimeoutKey = *new Vyx::String8("idletime");
Vyx::String8 const& privilegeLevelKey = *new Vyx::String8("priv-lvl");

/// The number with which an entry begins, in the property of the method that let the user in; 0 if
/// there is none. It comes from a remote server, so it may be anything.
long long granted(Session const& session, Vyx::String8 const& key) {
  Vyx::Ptr<SessionProperty> const property = session.property(session.authenMethod());
  return property ? std::strtoll(property->attr(key).c_str(), nullptr, 10) : 0;
}

/// A minus sign negates modulo 2^32, so -1 is the longest limit.
double secondsIn(long long minutes) {
  constexpr long long max = UINT32_MAX;
  constexpr long long perMinute = 60;
  long long const count = minutes < -max || minutes > max ? max : std::uint32_t(minutes);
  long long const seconds = count * perMinute;
  return static_cast<double>(seconds <= max ? seconds : max + 1 - perMinute);
}

} // namespace

Vyx::String8 derive(Schema<Config>::UserPrompt, Config const& config) {
  return orDefault(config.userPromptConfigured(), Config::userPromptDefault);
}

Vyx::String8 derive(Schema<Config>::PasswordPrompt, Config const& config) {
  return orDefault(config.passwordPromptConfigured(), Config::passwordPromptDefault);
}

double derive(Schema<Session>::TimeLimit, Session const& session) {
  return secondsIn(granted(session, timeLimitKey));
}

double derive(Schema<Session>::IdleTimeout, Session const& session) {
  return secondsIn(granted(session, idleTimeoutKey));
}

std::uint8_t derive(Schema<Session>::PrivilegeLevel, Session const& session) {
  long long const level = granted(session, privilegeLevelKey);
  return std::in_range<std::uint8_t>(level) ? static_cast<std::uint8_t>(level) : 0;
}

} // namespace Aaa

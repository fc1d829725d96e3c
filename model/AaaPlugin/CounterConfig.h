#pragma once

#include <Aaa/Entity.h>

namespace AaaPlugin {

/// Asks a plug-in to clear its counters. The library does not act on it.
class AAA_API CounterConfig : public Vyx::Entity {
public:
  explicit CounterConfig(Vyx::Name name) : Entity(std::move(name)) {}
  AAA_ENTITY_MEMBERS(CounterConfig);

  double clearCounterRequestTime() const { return read(clearCounterRequestTime_); }
  virtual void clearCounterRequestTimeIs(double const& time);

private:
  double clearCounterRequestTime_ = 0;
};

class CounterConfig::NotifieeConst : public Vyx::NotifieeConstOf<CounterConfig> {
public:
  virtual void onClearCounterRequestTime() {}
};

AAA_API Vyx::Ptr<CounterConfig> counterConfigFactory(Vyx::Name name);

} // namespace AaaPlugin

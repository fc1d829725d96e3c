// Setting a counter to a new value, in the hearing of some observers.
#include "Job.h"
#include "baseline/Plain.h"

#include <Aaa.h>

#include <algorithm>

namespace {

struct Notifiee final : Aaa::Counters::NotifieeConst {
  void onAuthnSuccess() override { ++heard; }
  std::uint32_t heard = 0;
};

struct Observer final : Plain::Observer {
  void onValue() override { ++heard; }
  std::uint32_t heard = 0;
};

// The version, the iterations and the count of each observer must be the same number, so a lost
// call and a doubled one both fail. With no observers, `all_of` is true of the empty array and the
// version alone decides.
void requireHeard(State& state, std::uint32_t version, auto const& observers) {
  auto const heardAll = [&](auto const& each) { return each->heard == version; };
  require(state, version == iterationsOf(state) &&
                     std::all_of(observers.begin(), observers.end(), heardAll));
}

template <std::size_t Observers> void set(State& state) {
  auto const counters = Aaa::countersFactory();
  std::array<Vyx::Ptr<Notifiee>, Observers> notifiees;
  for (auto& each : notifiees) {
    each = Vyx::makePtr<Notifiee>();
    each->notifierIs(counters);
    each->isRegisteredNotifieeIs(true);
  }
  std::uint32_t value = 0;
  for ([[maybe_unused]] auto _ : state)
    counters->authnSuccessIs(++value);
  requireHeard(state, counters->version(), notifiees);
}

template <std::size_t Observers> void plainSet(State& state) {
  auto const counter = std::make_unique<Plain::Counter<Observers>>();
  std::array<std::unique_ptr<Observer>, Observers> observers;
  for (std::size_t i = 0; i != Observers; ++i) {
    observers[i] = std::make_unique<Observer>();
    // The counter holds bare pointers and calls each without a test, so every slot is filled
    // before the first set.
    counter->observers[i] = observers[i].get();
  }
  // Raised before use, so the first value is 1 and differs from the counter's initial 0. An equal
  // value would return early and call nobody.
  std::uint32_t value = 0;
  for ([[maybe_unused]] auto _ : state)
    counter->valueIs(++value);
  requireHeard(state, counter->version, observers);
}

} // namespace

JOB(set<0>);
JOB(set<1>);
JOB(set<8>);
JOB(plainSet<0>);
JOB(plainSet<1>);
JOB(plainSet<8>);

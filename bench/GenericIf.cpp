// Reading and writing a 32-bit number by its id, from a plain number to a plain number.
#include "Job.h"
#include "baseline/Plain.h"

#include <Aaa.h>

namespace {

using Op = Vyx::GenericIf::AttributeOp;
using Plain::Reflected;

constexpr std::uint32_t stored = 7;
constexpr int plainId = 2;

void opGet(State& state) {
  auto const counters = Aaa::countersFactory();
  counters->authzDeniedIs(stored);
  auto const wrapper = Vyx::wrap(counters);
  // The name is looked up once, before the loop, which therefore times the access by id and not
  // the lookup.
  Op const get{wrapper->attributeId("authzDenied"), Op::opGet};
  std::uint32_t sum = 0;
  for ([[maybe_unused]] auto _ : state)
    sum += Vyx::unwrap<std::uint32_t>(*wrapper->attributeOp(get, nullptr, nullptr));
  // Both sides wrap modulo 2^32, so the check holds for any number of iterations: 10 of them give
  // 70.
  require(state, sum == stored * iterationsOf(state));
}

// Each `get` boxes the value afresh, so an iteration pays for one allocation and one release.
void plainGet(State& state) {
  auto const object = Reflected::make();
  object->attributeOp(plainId, Reflected::set, Plain::Box::make(stored));
  std::uint32_t sum = 0;
  for ([[maybe_unused]] auto _ : state)
    sum += object->attributeOp(plainId, Reflected::get, nullptr)->value;
  require(state, sum == stored * iterationsOf(state));
}

void opSet(State& state) {
  auto const counters = Aaa::countersFactory();
  auto const wrapper = Vyx::wrap(counters);
  Op const set{wrapper->attributeId("authzDenied"), Op::opSet};
  // Counting up from 1 makes each value differ from the last, so no set repeats the stored one:
  // after 5 iterations the value and the version must both be 5.
  std::uint32_t value = 0;
  for ([[maybe_unused]] auto _ : state)
    wrapper->attributeOp(set, nullptr, Vyx::wrap(++value));
  require(state, counters->authzDenied() == value && counters->version() == value);
}

void plainPut(State& state) {
  auto const object = Reflected::make();
  std::uint32_t value = 0;
  for ([[maybe_unused]] auto _ : state)
    object->attributeOp(plainId, Reflected::set, Plain::Box::make(++value));
  // `Reflected` gives no access to the version, so only the last value is checked.
  require(state, object->attributeOp(plainId, Reflected::get, nullptr)->value == value);
}

} // namespace

JOB(opGet);
JOB(opSet);
JOB(plainGet);
JOB(plainPut);

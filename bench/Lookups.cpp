// Finding one of 100,000 children and reading its id. Both sides find the same objects in the same
// random order, each from ready keys of its own type that share nothing with the stored ones.
#include "Job.h"
#include "baseline/Plain.h"

#include <Aaa.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

constexpr std::uint32_t members = 100'000;
/// The first pass of a repetition finds the caches as another job has left them.
constexpr std::int64_t passes = 3;

std::uint32_t itself(std::uint32_t number) { return number; }
std::string userName(std::uint32_t number) { return "user" + std::to_string(number); }

/// The children are numbered from 0, and each has its number as its id.
struct Population {
  Population() {
    for (std::uint32_t number = 0; number < members; ++number)
      status->sessionIs(Aaa::SessionId(number));
    for (std::uint32_t number = 0; number < members; ++number)
      status->accountIs(userName(number), Aaa::UserId(number));
    for (std::uint32_t number = 0; number < members; ++number)
      sessions.members[number] = status->session(Aaa::SessionId(number)).get();
    for (std::uint32_t number = 0; number < members; ++number)
      accounts.members[userName(number)] = status->account(userName(number)).get();
  }

  Vyx::Ptr<Aaa::Status> status = Aaa::statusFactory("status");
  Plain::Table<std::uint32_t, Aaa::Session> sessions;
  Plain::Table<std::string, Aaa::Account> accounts;
};

Population const& population() {
  static Population const made;
  return made;
}

template <class Key> void findAll(State& state, auto const& keyOf, auto const& find) {
  std::vector<std::uint32_t> numbers(members);
  std::iota(numbers.begin(), numbers.end(), 0);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937());
  std::vector<Key> keys(members);
  for (std::size_t i = 0; i < members; ++i)
    keys[i] = Key(keyOf(numbers[i]));

  std::int64_t right = 0;
  while (state.KeepRunningBatch(members))
    for (std::size_t i = 0; i < members; ++i)
      right += find(keys[i])->id().value() == numbers[i];
  require(state, right == state.iterations());
}

void findSession(State& state) {
  Aaa::Status const& status = *population().status;
  findAll<Aaa::SessionId>(state, itself, [&](auto const& id) { return status.session(id); });
}

void findAccount(State& state) {
  Aaa::Status const& status = *population().status;
  findAll<Vyx::Name>(state, userName, [&](auto const& name) { return status.account(name); });
}

void plainFindSession(State& state) {
  auto const& table = population().sessions;
  findAll<std::uint32_t>(state, itself, [&](auto const& id) { return table.find(id); });
}

void plainFindAccount(State& state) {
  auto const& table = population().accounts;
  findAll<std::string>(state, userName, [&](auto const& name) { return table.find(name); });
}

} // namespace

JOB(findSession)->Iterations(passes* members)->Repetitions(30);
JOB(findAccount)->Iterations(passes* members)->Repetitions(30);
JOB(plainFindSession)->Iterations(passes* members)->Repetitions(30);
JOB(plainFindAccount)->Iterations(passes* members)->Repetitions(30);

// Carrying one change, and a whole tree, from one link to another. Both ends are timed.
#include "Job.h"
#include "Sessions.h"
#include "baseline/Plain.h"

#include <malloc.h>

namespace {

constexpr std::uint32_t changing = 1'000;

/// Each change travels alone.
void carryChange(State& state) {
  auto const source = statusWithSessions(changing);
  Mirror mirror(source);
  std::vector<Vyx::Ptr<Aaa::Session>> sessions(changing);
  for (std::uint32_t id = 0; id < changing; ++id)
    sessions[id] = source->session(Aaa::SessionId(id));
  std::uint32_t value = 0;
  while (state.KeepRunningBatch(changing)) {
    ++value;
    for (auto const& session : sessions) {
      session->sessionPidIs(value);
      Mirror::carry(*mirror.active, *mirror.standby);
    }
  }
  for (auto const& session : sessions)
    require(state, mirror.replica->session(session->id())->sessionPid() == value);
}

void plainCarryChange(State& state) {
  std::vector<Plain::Counter<0>> counters(changing);
  Plain::Sender sender;
  Plain::Receiver receiver;
  for (std::uint32_t id = 0; id < changing; ++id)
    receiver.counters.emplace(id, &counters[id]);
  std::uint32_t value = 0;
  while (state.KeepRunningBatch(changing)) {
    ++value;
    for (std::uint32_t id = 0; id < changing; ++id)
      receiver.input(sender.output(id, 1, value));
  }
  for (auto const& counter : counters)
    require(state, counter.value == value && counter.version == value);
}

/// Merges the free lists that earlier jobs have left, and makes the allocator keep its pages. Page
/// faults would otherwise swamp both sides of a ratio and flatter it.
void settleHeap() {
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
}

// These two count one iteration for each session.

template <std::uint32_t Sessions> void build(State& state) {
  settleHeap();
  Vyx::Ptr<Aaa::Status> status;
  while (state.KeepRunningBatch(Sessions))
    status = statusWithSessions(Sessions);
  require(state, holdsSessions(*status, Sessions));
}

template <std::uint32_t Sessions> void transfer(State& state) {
  settleHeap();
  auto const source = statusWithSessions(Sessions);
  std::optional<Mirror> mirror;
  while (state.KeepRunningBatch(Sessions))
    mirror.emplace(source);
  require(state, mirror->standby->synced("status") && holdsSessions(*mirror->replica, Sessions));
}

/// Of the allocator, its own overhead included.
double bytesInUse() {
  struct mallinfo2 const heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd);
}

/// What each end of a link costs is what its destruction gives back.
void heap(State& state) {
  constexpr std::uint32_t sessions = 100'000;
  double last = bytesInUse();
  auto const growthPerSession = [&] {
    double const before = std::exchange(last, bytesInUse());
    return (last - before) / sessions;
  };
  for ([[maybe_unused]] auto _ : state) {
    auto const source = statusWithSessions(sessions);
    state.counters["session"] = growthPerSession();
    Mirror mirror(source);
    growthPerSession();
    mirror.active.reset();
    state.counters["sender"] = -growthPerSession();
    mirror.standby.reset();
    state.counters["receiver"] = -growthPerSession();
    require(state, holdsSessions(*mirror.replica, sessions));
  }
}

/// Sessions come and go while the mirror reads nothing, and then it catches up. What the sending
/// end holds must not grow with the logins, nor the catch-up with them.
void stalledReader(State& state) {
  constexpr std::uint32_t live = 200;
  constexpr std::uint32_t logins = 100'000;
  for ([[maybe_unused]] auto _ : state) {
    auto const source = Aaa::statusFactory("status");
    for (std::uint32_t number = 0; number < live; ++number)
      logIn(*source, number);
    Mirror mirror(source);
    std::uint32_t next = live;
    auto const churn = [&] {
      for (std::uint32_t login = 0; login < logins; ++login, ++next) {
        logOut(*source, next - live);
        logIn(*source, next);
        mirror.active->output();
      }
    };
    churn(); // the buffer fills up, and the marks come to what they stay at
    double const before = bytesInUse();
    churn();
    state.counters["stalled"] = bytesInUse() - before;
    std::size_t const waiting = mirror.active->output().size();
    state.counters["catchUp"] = static_cast<double>(mirror.drain() - waiting);
    state.counters["firstTransfer"] = static_cast<double>(Mirror(source).firstTransferBytes);
    require(state, holdsSessions(*mirror.replica, live));
  }
}

} // namespace

JOB(carryChange);
JOB(plainCarryChange);
JOB(build<100000>)->Iterations(100000)->Repetitions(15);
JOB(transfer<100000>)->Iterations(100000)->Repetitions(15);
JOB(transfer<10000>)->Iterations(10000)->Repetitions(30);
JOB(heap)->Iterations(1)->Repetitions(1);
JOB(stalledReader)->Iterations(1)->Repetitions(1);

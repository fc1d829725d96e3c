// What the jobs share. One iteration of a job is one operation, and main.cpp pairs the jobs by
// name.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

using benchmark::State;

/// Fails the job, and with it the program, unless its work has had the expected effect.
inline void require(State& state, bool happened) {
  if (!happened)
    state.SkipWithError("the work did not happen");
}

/// Called before each run of a job, outside its time. Says on the standard error when the job first
/// starts, and every few seconds how many runs are done: the runs of all jobs are interleaved, so
/// all have started well before the table comes.
void noteRun(char const* job);

/// Registers a job under the name that it has here, which the filter matches and the table pairs.
#define JOB(...) BENCHMARK(__VA_ARGS__)->Setup([](State const&) { noteRun(#__VA_ARGS__); })

/// Modulo 2^32, as versions count.
inline std::uint32_t iterationsOf(State const& state) {
  return static_cast<std::uint32_t>(state.iterations());
}

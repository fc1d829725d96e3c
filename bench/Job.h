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

/// Modulo 2^32, as versions count.
inline std::uint32_t iterationsOf(State const& state) {
  return static_cast<std::uint32_t>(state.iterations());
}

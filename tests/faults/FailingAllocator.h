// Makes one allocation fail on demand, in the shared libraries too.
#pragma once

#include <cstddef>

namespace FailingAllocator {

/// Counts the allocations from now on, and lets the `nth` of them, counting from 1, raise
/// std::bad_alloc. 0 lets none fail.
void failNth(std::size_t nth);
/// The allocations counted since `failNth`.
std::size_t counted();
/// Has the armed allocation failed?
bool hasFailed();

/// Counts, and fails, only the allocations that are made while one of these lives.
class Counting {
public:
  Counting();
  ~Counting();
  Counting(Counting const&) = delete;
  Counting& operator=(Counting const&) = delete;

private:
  bool outer_;
};

} // namespace FailingAllocator

/*
 * Replaces global operator new and delete with forms over malloc and free, and throws
 * std::bad_alloc at a chosen allocation. Each operator new ends in allocate(), which counts only
 * while counting is set. failNth() resets the count and the failure flag, so read both before
 * arming again.
 */
#include "tests/faults/FailingAllocator.h"

#include <cstdlib>
#include <new>

// Every form is replaced, so that blocks are freed the way they were allocated, under the address
// sanitizer too.

namespace FailingAllocator {
namespace {

// Per thread: failNth() arms only the thread that calls it.
thread_local bool counting = false;
thread_local std::size_t count = 0;
thread_local std::size_t failing = 0;
thread_local bool failed = false;

void* allocate(std::size_t bytes) {
  // With failing at 3, the third counted call throws and the fourth succeeds. Counting starts at
  // 1, so 0 matches none.
  if (counting && ++count == failing) {
    failed = true;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would pass for exhausted memory.
  void* const block = std::malloc(bytes == 0 ? 1 : bytes);
  if (!block)
    throw std::bad_alloc();
  return block;
}

} // namespace

void failNth(std::size_t nth) {
  count = 0;
  failing = nth;
  failed = false;
}

std::size_t counted() { return count; }

bool hasFailed() { return failed; }

// Only the outermost object has outer_ true, so a nested one's end leaves counting on.
Counting::Counting() : outer_(!counting) { counting = true; }

Counting::~Counting() { counting = !outer_; }

} // namespace FailingAllocator

void* operator new(std::size_t bytes) { return FailingAllocator::allocate(bytes); }
void* operator new[](std::size_t bytes) { return FailingAllocator::allocate(bytes); }

void* operator new(std::size_t bytes, std::nothrow_t const&) noexcept {
  try {
    return FailingAllocator::allocate(bytes);
  } catch (std::bad_alloc const&) {
    return nullptr;
  }
}

void* operator new[](std::size_t bytes, std::nothrow_t const& nothrow) noexcept {
  return operator new(bytes, nothrow);
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::nothrow_t const&) noexcept { std::free(block); }
void operator delete[](void* block, std::nothrow_t const&) noexcept { std::free(block); }
